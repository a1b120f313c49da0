# One ctest test per GoogleTest suite of a test program, found after the program links.
#
# A test program under the sanitizers takes about half a second of CPU to start and to leave (the
# loader, the sanitizer runtimes, Qt for the widget tests, LeakSanitizer's scan at exit), more than
# most test cases take to run. One process per test case spent most of the test phase starting
# programs; one process per suite keeps a failure's report to one fixture and its neighbours while
# starting a quarter as many processes. The tests of one suite share their process, as GoogleTest
# intends: a fixture leaves the process as it found it.

set(_tessaloom_test_suites_script "${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake")

# tessaloom_add_test_suites(<target> WORKING_DIRECTORY <dir> TIMEOUT <seconds per test case>
#                           [LABELS <label>...] [ENVIRONMENT <NAME=value>...])
# A suite's timeout is the per-case timeout times its number of cases (at most 30 minutes), so a
# suite never has less time per case than a single case had on its own.
function(tessaloom_add_test_suites target)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY;TIMEOUT" "LABELS;ENVIRONMENT" ${ARGN})
  set(ctest_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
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
      -P "${_tessaloom_test_suites_script}"
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${ctest_file}")
endfunction()
