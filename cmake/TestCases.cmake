# One ctest test per GoogleTest case of a test program, found after the program links.
#
# Each case runs in a process of its own, so a case can never lean on what an earlier case of its
# suite left behind, ctest's summary counts every case, and `ctest -R` picks out one case.

set(_tessaloom_test_cases_script "${CMAKE_CURRENT_LIST_DIR}/TestCasesList.cmake")

# tessaloom_add_test_cases(<target> WORKING_DIRECTORY <dir> TIMEOUT <seconds per test case>
#                          [LABELS <label>...] [ENVIRONMENT <NAME=value>...])
function(tessaloom_add_test_cases target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_cases.cmake")
  # Lists travel through the command line with "|" between their items.
  string(REPLACE ";" "|" labels "${ARG_LABELS}")
  string(REPLACE ";" "|" environment "${ARG_ENVIRONMENT}")
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${ctest_file}"
    COMMAND "${CMAKE_COMMAND}"
      "-DTEST_EXECUTABLE=$<TARGET_FILE:${target}>"
      "-DTEST_WORKING_DIRECTORY=${ARG_WORKING_DIRECTORY}"
      "-DTEST_TIMEOUT=${ARG_TIMEOUT}"
      "-DTEST_LABELS=${labels}"
      "-DTEST_ENVIRONMENT=${environment}"
      "-DCTEST_FILE=${ctest_file}"
      -P "${_tessaloom_test_cases_script}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ctest_file}")
endfunction()
