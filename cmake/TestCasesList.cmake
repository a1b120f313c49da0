# Run after a test program links: lists its GoogleTest cases and writes the ctest file that adds one
# test per case (see TestCases.cmake). Inputs: TEST_EXECUTABLE, TEST_WORKING_DIRECTORY, TEST_TIMEOUT,
# TEST_LABELS and TEST_ENVIRONMENT ("|" between items), CTEST_FILE.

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

string(REPLACE "|" ";" labels "${TEST_LABELS}")
string(REPLACE "|" ";" environment "${TEST_ENVIRONMENT}")
set(properties
  " WORKING_DIRECTORY [==[${TEST_WORKING_DIRECTORY}]==]"
  " LABELS [==[${labels}]==]"
  " ENVIRONMENT [==[${environment}]==]"
  " TIMEOUT ${TEST_TIMEOUT}"
  # A case that calls GTEST_SKIP() is reported as skipped, not as passed.
  " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\] 1 test]==]")
string(CONCAT properties ${properties})

set(content "# Written by TestCasesList.cmake after ${TEST_EXECUTABLE} linked.\n")
unset(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    # "Suite." or "Instance/Suite/0.  # TypeParam = int"
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ #][^ ]*)" AND DEFINED suite)
    # "  Case" or "  Case/0  # GetParam() = ..."
    set(name "${suite}.${CMAKE_MATCH_1}")
    string(APPEND content
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${name}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
    if(suite MATCHES "Journey$")
      # A suite named ...Journey drives a real window by clicks and keys: `ctest -L journey` runs them.
      string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels};journey]==])\n")
    endif()
    if(name MATCHES "(^|\\.)DISABLED_")
      # Listed but never run by GoogleTest: shown as disabled rather than as a pass.
      string(APPEND content "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${content}")
