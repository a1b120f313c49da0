# Sanitizers. The presets put the instrumentation flags in TESSALOOM_SANITIZER_FLAGS rather than in
# CMAKE_CXX_FLAGS, so that test-support targets that are not under test (the test backend and its
# fixtures take minutes to compile instrumented) can leave them out with tessaloom_without_sanitizers;
# the link flags stay global, so every program still links the sanitizer runtime.
set(TESSALOOM_SANITIZER_FLAGS "" CACHE STRING "Compile flags of the sanitizers, applied to every target that does not opt out")
separate_arguments(tessaloom_sanitizer_flags UNIX_COMMAND "${TESSALOOM_SANITIZER_FLAGS}")
add_compile_options(${tessaloom_sanitizer_flags})

# tessaloom_without_sanitizers(<target> ...)
function(tessaloom_without_sanitizers)
  if(NOT tessaloom_sanitizer_flags)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(options)
      list(REMOVE_ITEM options ${tessaloom_sanitizer_flags})
      set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
  endforeach()
endfunction()

set(_tessaloom_pch_checksum_script "${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeaderChecksum.cmake")
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # CMake also names the header itself after the precompiled one (-Xclang -include <header>), by
  # its absolute path, which ccache cannot make relative; clang needs only the precompiled one.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -Xclang -include-pch -Xclang <PCH_FILE>)
endif()

# tessaloom_test_precompiled_headers(<target> [WIDGETS])
# The heavy headers every test program parses (GoogleTest, GoogleMock, nlohmann-json, and for widget
# tests the Qt headers) are compiled once into a header of a small host program linked like a test,
# so that the flags match, and every test reuses it. Qt stays out of the header of the other tests:
# its keyword macros (emit, signals, slots) would leak into code that never asked for Qt.
function(tessaloom_test_precompiled_headers target)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  if(NOT TESSALOOM_PRECOMPILED_HEADERS)
    return()
  endif()
  set(host tessaloom_test_pch)
  if(ARG_WIDGETS)
    set(host tessaloom_widget_test_pch)
  endif()
  if(NOT TARGET ${host})
    set(stub "${PROJECT_BINARY_DIR}/${host}.cpp")
    if(NOT EXISTS "${stub}")
      file(WRITE "${stub}" "// Hosts the precompiled header that the test programs reuse.\n")
    endif()
    add_executable(${host} "${stub}")
    target_link_libraries(${host} PRIVATE TestSupport GTest::gmock GTest::gtest_main tessaloom_warnings
      nlohmann_json::nlohmann_json)
    set(headers
      <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
      <algorithm> <chrono> <filesystem> <functional> <map> <memory> <optional> <string> <string_view>
      <thread> <variant> <vector>)
    if(ARG_WIDGETS)
      # Not QtTest: it bakes each test's own build folder (QT_TESTCASE_BUILDDIR) into the header.
      target_link_libraries(${host} PRIVATE Qt6::Widgets)
      list(APPEND headers <QtCore/QObject> <QtCore/QString> <QtCore/QVariant> <QtWidgets/QWidget>)
    endif()
    target_precompile_headers(${host} PRIVATE ${headers})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # clang stamps a header with its build time; without the stamp a rebuilt header is the same
      # file, and ccache can reuse what was compiled against it.
      target_compile_options(${host} PRIVATE -Xclang -fno-pch-timestamp)
    endif()
    if(CMAKE_CXX_COMPILER_LAUNCHER)
      # A checksum beside the header that names no folder lets a clone in another folder reuse
      # what ccache compiled against it (see the script).
      set_target_properties(${host} PROPERTIES CXX_COMPILER_LAUNCHER
        "${CMAKE_COMMAND};-DSOURCE_DIR=${PROJECT_SOURCE_DIR};-DBINARY_DIR=${PROJECT_BINARY_DIR};-P;${_tessaloom_pch_checksum_script};--;${CMAKE_CXX_COMPILER_LAUNCHER}")
    endif()
    # Qt makes the code of its users position independent (-fPIC) rather than an executable's
    # -fPIE, and a header is reusable only with the same choice: every test and the host take -fPIC.
    target_compile_options(${host} PRIVATE -fPIC)
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -fPIC)
  # A test whose flags differ from the host's (a library that adds a definition the headers use)
  # parses the headers itself, with a warning, instead of failing the build.
  target_compile_options(${target} PRIVATE -Wno-error=invalid-pch)
endfunction()

# tessaloom_test_paths(<target> <NAME> <path> [<NAME> <path>...])
# Defines each NAME as its path (generator expressions allowed) written relative to the test's
# build folder, where ctest starts it, like TESSALOOM_SOURCE_DIR (see tessaloom_test).
function(tessaloom_test_paths target)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs name path)
    target_compile_definitions(${target} PRIVATE
      "${name}=\"./$<PATH:RELATIVE_PATH,${path},${CMAKE_CURRENT_BINARY_DIR}>\"")
  endwhile()
endfunction()

# tessaloom_library(NAME <target> [SHARED] [SOURCES ...] [PUBLIC ...] [PRIVATE ...])
# One library per folder. The folder's parent is the include root, so code includes
# "UnaflowCore/store/Store.h", "Platform/PlatformPaths.h", "Modules/Captions/Core/Subtitles.h".
function(tessaloom_library)
  cmake_parse_arguments(ARG "SHARED;HEADER_ONLY" "NAME" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(ARG_HEADER_ONLY)
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_PUBLIC})
    return()
  endif()
  if(ARG_SHARED)
    add_library(${ARG_NAME} SHARED ${ARG_SOURCES})
  else()
    add_library(${ARG_NAME} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_PUBLIC} PRIVATE tessaloom_warnings ${ARG_PRIVATE})
endfunction()

# tessaloom_own_library(<target> OUTPUT_NAME <name> SOURCES ... LINK ...)
# A shared library of the application's own that a program opens on first use (platform::OwnLibrary)
# instead of linking it, so that what it maps is not mapped by every start: lib<name>.so, showing only
# its entry, installed under <libdir>/tessaloom.
function(tessaloom_own_library target)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME" "SOURCES;LINK" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_OUTPUT_NAME}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_LINK} tessaloom_warnings)
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tessaloom)
endfunction()

# tessaloom_own_library_places(<target> WITH <library> OPENED_BY <source> PREFIX <P>)
# Builds <target> with <library>, so every program of the build tree finds it, and gives its places to
# the one source of <library> that opens it: <P>_LIBDIR, <P>_INSTALLED_PATH, <P>_BUILD_PATH and
# <P>_BUILD_DIR. Only that source names the build folder: a definition on the whole library would make
# all of its objects miss the cache in a clone in another folder.
function(tessaloom_own_library_places target)
  cmake_parse_arguments(ARG "" "WITH;OPENED_BY;PREFIX" "" ${ARGN})
  get_target_property(file_name ${target} OUTPUT_NAME)
  add_dependencies(${ARG_WITH} ${target})
  set_property(SOURCE "${ARG_OPENED_BY}" TARGET_DIRECTORY ${ARG_WITH} APPEND PROPERTY COMPILE_DEFINITIONS
    ${ARG_PREFIX}_LIBDIR="${CMAKE_INSTALL_LIBDIR}"
    ${ARG_PREFIX}_INSTALLED_PATH="${CMAKE_INSTALL_FULL_LIBDIR}/tessaloom/lib${file_name}.so"
    ${ARG_PREFIX}_BUILD_PATH="$<TARGET_FILE:${target}>"
    ${ARG_PREFIX}_BUILD_DIR="${PROJECT_BINARY_DIR}")
endfunction()

# tessaloom_test(NAME <target> [CORE] [WIDGETS] [JOURNEY] SOURCES ... [LIBRARIES ...] [TIMEOUT seconds] [LABELS ...])
# CORE marks the tests of libraries without widgets (ctest -L core): the core-only presets (tsan)
# build those alone. WIDGETS runs the test on the offscreen Qt platform and links the widget-test
# main (tests/support/WidgetTestMain.cpp) and, where the widgets are built, the application's look
# (kit fonts, application font, dark palette: tests/support/appearance); it never goes with CORE, as a core-only build has no
# widget layer. JOURNEY adds the label `journey` (ctest -L journey): the real window driven in
# process against the loopback backend. Tests find their data through TESSALOOM_SOURCE_DIR / TESSALOOM_BINARY_DIR
# (compile definitions, relative to the test's build folder, which is where ctest runs it) and write
# what a person may want to inspect under the latter. LABELS adds other ctest labels to the program's cases.
function(tessaloom_test)
  cmake_parse_arguments(ARG "CORE;WIDGETS;JOURNEY" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  if(ARG_CORE AND ARG_WIDGETS)
    message(FATAL_ERROR "${ARG_NAME}: a WIDGETS test is never CORE; the sanitizer presets build no widgets")
  endif()
  if(TESSALOOM_CORE_ONLY AND NOT ARG_CORE)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  # Widget tests need one QApplication for the whole program, so they bring their own main.
  set(main GTest::gtest_main)
  if(ARG_WIDGETS)
    set(main WidgetTestMain)
    if(TARGET KitAppearance)
      list(APPEND main KitAppearance)
    endif()
  endif()
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} TestSupport GTest::gmock ${main} tessaloom_warnings)
  if(ARG_WIDGETS)
    tessaloom_test_precompiled_headers(${ARG_NAME} WIDGETS)
  else()
    tessaloom_test_precompiled_headers(${ARG_NAME})
  endif()
  set(labels "app")
  if(ARG_CORE)
    set(labels core)
  endif()
  if(ARG_JOURNEY)
    list(APPEND labels journey)
  endif()
  list(APPEND labels ${ARG_LABELS})
  # Relative to the folder the test runs in (its build folder, where ctest starts it): an absolute
  # path compiled in would make every test object of a clone in another folder a ccache miss.
  file(RELATIVE_PATH source_from_test "${CMAKE_CURRENT_BINARY_DIR}" "${PROJECT_SOURCE_DIR}")
  if(source_from_test STREQUAL "")
    set(source_from_test ".")
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE
    TESSALOOM_SOURCE_DIR="${source_from_test}"
    TESSALOOM_BINARY_DIR=".")
  # LeakSanitizer needs its suppressions for what Qt and OpenSSL keep for the whole process (any test
  # that starts libcurl starts OpenSSL). The widget test main sets the offscreen platform itself (and
  # disables the WebEngine sandbox: CI runs as root).
  set(env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan-qt.supp")
  if(NOT ARG_WIDGETS)
    list(APPEND env "TESSALOOM_TEST=1")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  tessaloom_add_test_cases(${ARG_NAME}
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    TIMEOUT ${ARG_TIMEOUT}
    LABELS ${labels}
    ENVIRONMENT "${env}")
endfunction()

# tessaloom_fuzz_target(NAME <name> SOURCE <entry.cpp> CORPUS <folder> [LIBRARIES ...])
# The entry point defines LLVMFuzzerTestOneInput. In the fuzz preset it becomes a libFuzzer binary;
# in every other build the same entry point replays each file of the seed corpus as a core test.
function(tessaloom_fuzz_target)
  cmake_parse_arguments(ARG "" "NAME;SOURCE;CORPUS" "LIBRARIES" ${ARGN})
  if(TESSALOOM_FUZZ)
    add_executable(${ARG_NAME} ${ARG_SOURCE})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES} tessaloom_warnings)
    target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
    return()
  endif()
  if(NOT TESSALOOM_BUILD_TESTS)
    return()
  endif()
  add_executable(${ARG_NAME}_replay ${ARG_SOURCE} "${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp")
  target_link_libraries(${ARG_NAME}_replay PRIVATE ${ARG_LIBRARIES} tessaloom_warnings)
  add_test(NAME ${ARG_NAME}_replay COMMAND ${ARG_NAME}_replay "${ARG_CORPUS}")
  set_tests_properties(${ARG_NAME}_replay PROPERTIES LABELS core TIMEOUT 300)
endfunction()

# tessaloom_tests_per_subfolder(PREFIX <name> LIBRARIES ... [EXCLUDE folder ...] [EXTRA folder=library ...])
# One core test program <PREFIX>_<folder>_tests per subfolder of the calling folder that holds .cpp
# files, so each area of a library builds and runs apart. Folders without sources (fixtures) are
# skipped; EXTRA adds a library to one folder's program only.
function(tessaloom_tests_per_subfolder)
  cmake_parse_arguments(ARG "" "PREFIX" "LIBRARIES;EXCLUDE;EXTRA" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  foreach(child IN LISTS children)
    if(NOT IS_DIRECTORY "${child}")
      continue()
    endif()
    get_filename_component(name "${child}" NAME)
    if(name IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${child}/*.cpp")
    if(NOT sources)
      continue()
    endif()
    set(libraries ${ARG_LIBRARIES})
    foreach(extra IN LISTS ARG_EXTRA)
      string(FIND "${extra}" "=" split)
      string(SUBSTRING "${extra}" 0 ${split} folder)
      math(EXPR split "${split} + 1")
      string(SUBSTRING "${extra}" ${split} -1 library)
      if(folder STREQUAL name)
        list(APPEND libraries ${library})
      endif()
    endforeach()
    tessaloom_test(NAME ${ARG_PREFIX}_${name}_tests CORE SOURCES ${sources} LIBRARIES ${libraries})
  endforeach()
endfunction()
