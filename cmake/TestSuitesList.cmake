# Run after a test program links: lists its GoogleTest suites and writes the ctest file that adds
# one test per suite (see TestSuites.cmake). Inputs: TEST_EXECUTABLE, TEST_WORKING_DIRECTORY,
# TEST_TIMEOUT, TEST_LABELS and TEST_ENVIRONMENT ("|" between items), CTEST_FILE.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIRECTORY}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE "${CTEST_FILE}")
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}\n${errors}")
endif()

# Characters that mean something to CMake lists never matter here: only the line structure does.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "[" "(" listing "${listing}")
string(REPLACE "]" ")" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    # "Suite." or "Instance/Suite/0.  # TypeParam = int"
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND DEFINED suite)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

string(REPLACE "|" ";" labels "${TEST_LABELS}")
string(REPLACE "|" ";" environment "${TEST_ENVIRONMENT}")
set(content "# Written by TestSuitesList.cmake after ${TEST_EXECUTABLE} linked.\n")
foreach(suite IN LISTS suites)
  math(EXPR timeout "${TEST_TIMEOUT} * ${cases_${suite}}")
  if(timeout GREATER 1800)
    set(timeout 1800)
  elseif(timeout LESS TEST_TIMEOUT)
    set(timeout ${TEST_TIMEOUT})
  endif()
  string(APPEND content
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]"
    " LABELS [==[${labels}]==]"
    " ENVIRONMENT [==[${environment}]==]"
    " TIMEOUT ${timeout})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
