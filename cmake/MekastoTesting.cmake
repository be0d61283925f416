# MekastoTesting.cmake - one GoogleTest binary per library, registered with CTest.
if(BUILD_TESTING)
  enable_testing()
  find_package(GTest REQUIRED)
endif()
set(MEKASTO_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MekastoTestSuites.cmake)
# The seconds the long suites take, so that CTest starts them first (tools/check-costs.txt).
set(MEKASTO_TEST_COSTS ${PROJECT_SOURCE_DIR}/tools/check-costs.txt)

option(MEKASTO_UNITY_TESTS "Compile each test program's sources in batches (unity build) over a precompiled GoogleTest header" ON)
set(MEKASTO_UNITY_TESTS_BATCH 16 CACHE STRING "Test sources per unity batch")

# mekasto_speed_up_tests(<target>): nearly all of a test file's compile time goes to the
# GoogleTest/GoogleMock headers and to generating their inline code once more in every object.
# The headers are parsed once for all test programs (one precompiled header, built by the program
# mekasto_test_pch, which has no compile definitions of its own that a test program's could
# contradict) and the sources are compiled a batch at a time, so that the shared code is
# generated once per batch. A test file that cannot
# share a batch (a macro or a file-local name clashing with another file's) says so with
#   set_source_files_properties(<file> PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
# in its CMakeLists.txt. -DMEKASTO_UNITY_TESTS=OFF compiles every file alone, to find such clashes
# or an include a file forgot.
#
# Under the sanitizers the test files themselves are compiled without optimisation: generating
# optimised code for test bodies and GoogleTest's templates costs two thirds of their compile time
# and checks nothing, while the libraries under test keep the build's own level (-O1 in ./check)
# and every sanitizer still instruments both.
function(mekasto_speed_up_tests target)
  if(MEKASTO_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(NOT MEKASTO_UNITY_TESTS)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MEKASTO_UNITY_TESTS_BATCH})
  if(target STREQUAL "mekasto_test_pch")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint>
      <cstring> <functional> <map> <memory> <string> <utility> <vector>)
  else()
    target_precompile_headers(${target} REUSE_FROM mekasto_test_pch)
  endif()
endfunction()

# mekasto_add_tests(<library> <sources...> [LIBRARIES <libraries...>]): builds <library>_tests
# from the sources and lets CTest run every test case in it. LIBRARIES names the other libraries
# whose headers the tests include. CTest runs each GoogleTest suite as one test; the suites are
# listed when CTest runs, not at build time, so the build stays free of sanitizer start-up costs.
function(mekasto_add_tests library)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 tests "" "" "LIBRARIES")
  set(target ${library}_tests)
  add_executable(${target} ${tests_UNPARSED_ARGUMENTS})
  target_link_libraries(${target} PRIVATE ${library} ${tests_LIBRARIES} test_support GTest::gtest
    GTest::gtest_main GTest::gmock)
  mekasto_speed_up_tests(${target})
  # One CTest test per suite, listed when CTest runs (MekastoTestSuites.cmake).
  set(suites ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  file(GENERATE OUTPUT ${suites}_include.cmake CONTENT
    "set(SUITES_PROGRAM [==[$<TARGET_FILE:${target}>]==])\n\
set(SUITES_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n\
set(SUITES_OUTPUT [==[${suites}_tests.cmake]==])\n\
set(SUITES_COSTS [==[${MEKASTO_TEST_COSTS}]==])\n\
include([==[${MEKASTO_TEST_SUITES_SCRIPT}]==])\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites}_include.cmake)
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

# The program that builds the test programs' shared precompiled header.
if(BUILD_TESTING AND MEKASTO_UNITY_TESTS)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/test-pch ${CMAKE_BINARY_DIR}/test-pch)
endif()
