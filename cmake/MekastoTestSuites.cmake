# MekastoTestSuites.cmake - registers one CTest test per GoogleTest suite of a test program.
# CTest includes this script before it runs (TEST_INCLUDE_FILES, see mekasto_add_tests) with
#   SUITES_PROGRAM   the test program
#   SUITES_DIRECTORY the folder its suites run in
#   SUITES_OUTPUT    the file of add_test calls written here and included by CTest
#   SUITES_COSTS     the table of the long suites' seconds, given to CTest as their COST so that
#                    a run without timings of its own (a fresh build folder) starts them first
# The program is asked for its tests only when it, the table or this script is newer than that
# file, so a second ctest run starts no sanitized process for nothing. A suite's cases run in one
# process (--gtest_filter "<suite>.*"), as GoogleTest runs them anyway; a failing case fails its
# suite, with its output. Each case in a process of its own made process start-up the larger part
# of the test stage.
if(NOT EXISTS "${SUITES_PROGRAM}")
  # Not built: one test that fails and says so, instead of a silent gap in the count.
  get_filename_component(name "${SUITES_PROGRAM}" NAME)
  add_test(${name}_NOT_BUILT "${SUITES_PROGRAM}")
  return()
endif()

if(NOT EXISTS "${SUITES_OUTPUT}" OR "${SUITES_PROGRAM}" IS_NEWER_THAN "${SUITES_OUTPUT}"
   OR "${SUITES_COSTS}" IS_NEWER_THAN "${SUITES_OUTPUT}" OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${SUITES_OUTPUT}")
  execute_process(COMMAND "${SUITES_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${SUITES_DIRECTORY}" TIMEOUT 60
    RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${SUITES_PROGRAM} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()
  # "name seconds" lines; comments and blank lines match nothing.
  file(STRINGS "${SUITES_COSTS}" cost_lines REGEX "^[^# ]+ +[0-9]+$")
  foreach(cost_line IN LISTS cost_lines)
    string(REGEX MATCH "^([^ ]+) +([0-9]+)$" matched "${cost_line}")
    set("cost_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endforeach()
  # A suite line starts in the first column and its first word ends in "." ("Suite." or, for a
  # typed or parameterised suite, "Prefix/Suite/0.  # TypeParam = ..."); case lines are indented.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(content "")
  set(count 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #]+)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      set(cost "")
      if(DEFINED "cost_${suite}")
        set(cost " COST ${cost_${suite}}")
      endif()
      string(APPEND content "add_test([=[${suite}]=] [==[${SUITES_PROGRAM}]==] [=[--gtest_filter=${suite}.*]=])\n"
        "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${SUITES_DIRECTORY}]==]${cost})\n")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
  if(count EQUAL 0)
    message(FATAL_ERROR "${SUITES_PROGRAM} lists no test suite:\n${listing}")
  endif()
  file(WRITE "${SUITES_OUTPUT}" "${content}")
endif()
include("${SUITES_OUTPUT}")
