cmake_minimum_required(VERSION 3.25)
# Runs the layering check on a tree that breaks the rules and requires that it fails and reports
# exactly the file:line places listed in the tree's expected.txt: each of them, and nothing else
# (the tree also holds allowed includes, which must stay quiet).
execute_process(COMMAND "${CHECKER}" "${TREE}" "${HEADERS}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}${errors}")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "expected the check to fail with exit code 1, got '${result}'")
endif()

file(STRINGS "${TREE}/expected.txt" expected)
string(REGEX MATCHALL "[^:\n]+:[0-9]+: " reported "${output}")
list(TRANSFORM reported REPLACE ": $" "")

set(problems "")
foreach(place IN LISTS expected)
  if(NOT place IN_LIST reported)
    string(APPEND problems "not reported: ${place}\n")
  endif()
endforeach()
foreach(place IN LISTS reported)
  if(NOT place IN_LIST expected)
    string(APPEND problems "reported but not expected: ${place}\n")
  endif()
endforeach()
list(LENGTH expected expected_count)
list(LENGTH reported reported_count)
if(NOT expected_count EQUAL reported_count)
  string(APPEND problems "expected ${expected_count} violations, got ${reported_count}\n")
endif()
if(problems)
  message(FATAL_ERROR "${problems}")
endif()
