# MekastoTesting.cmake - one GoogleTest binary per library, registered with CTest.
if(BUILD_TESTING)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# mekasto_add_tests(<library> <sources...> [LIBRARIES <libraries...>]): builds <library>_tests
# from the sources and lets CTest run every test case in it. LIBRARIES names the other libraries
# whose headers the tests include. Discovery happens when CTest runs, not at build time, so the
# build stays free of sanitizer start-up costs.
function(mekasto_add_tests library)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 tests "" "" "LIBRARIES")
  set(target ${library}_tests)
  add_executable(${target} ${tests_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${library} ${tests_LIBRARIES} test_support GTest::gtest
    GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# mekasto_add_fuzzer(<name> <source> <libraries...>): a libFuzzer target, built only when
# MEKASTO_FUZZ is on. Only these executables link libFuzzer and its main().
function(mekasto_add_fuzzer name source)
  if(NOT MEKASTO_FUZZ)
    return()
  endif()
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_property(GLOBAL APPEND PROPERTY MEKASTO_FUZZERS ${name})
endfunction()

# mekasto_add_benchmark(<name> <sources...> LIBRARIES <libraries...>): a Google Benchmark program.
# Built when MEKASTO_BENCHMARKS is on (the release build of ./run turns it on); never run as a test,
# since timings under sanitizers or on a busy CI machine mean nothing.
function(mekasto_add_benchmark name)
  cmake_parse_arguments(PARSE_ARGV 1 bench "" "" "LIBRARIES")
  find_package(benchmark REQUIRED)
  add_executable(${name} ${bench_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${bench_LIBRARIES} benchmark::benchmark benchmark::benchmark_main)
endfunction()
