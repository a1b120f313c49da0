# The application's screens and services live in one folder each under Code/ and Modules/. Their
# types refer to each other across folders (AppState holds every form, a card opens the sign-in
# sheet), so they cannot be per-folder libraries in a fixed order. Instead every widget-free file is
# part of TessaloomLogic and every file under a UI/ folder part of TessaloomWidgets. TessaloomLogic
# links nothing of QtGui or QtWidgets, so a widget include outside UI/ does not compile, and the
# core-only presets build and sanitise all of the logic.

# Sources of one layer: every .cpp under Code/ and Modules/ except the captions core (a library of
# its own), inside (WIDGETS) or outside a UI/ folder.
function(tessaloom_application_sources out)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  file(GLOB_RECURSE candidates CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/Code/*.cpp" "${PROJECT_SOURCE_DIR}/Modules/*.cpp")
  set(result "")
  foreach(file IN LISTS candidates)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${file}")
    if(relative MATCHES "^Modules/Captions/Core/")
      continue()
    endif()
    if(relative MATCHES "(^|/)UI/")
      if(ARG_WIDGETS)
        list(APPEND result "${file}")
      endif()
    elseif(NOT ARG_WIDGETS)
      list(APPEND result "${file}")
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(tessaloom_logic_library)
  tessaloom_application_sources(sources)
  if(NOT sources)
    return()
  endif()
  tessaloom_library(NAME TessaloomLogic
    SOURCES ${sources}
    PUBLIC Platform UnaflowCore Unaflow BaseKit AccessibilityIds API WhisperBridge CaptionsCore
           Qt6::Core PkgConfig::MINIZIP ZLIB::ZLIB nlohmann_json::nlohmann_json)
endfunction()

function(tessaloom_widgets_library)
  tessaloom_application_sources(sources WIDGETS)
  if(NOT sources)
    return()
  endif()
  tessaloom_library(NAME TessaloomWidgets
    SOURCES ${sources}
    PUBLIC TessaloomLogic Qt6::Widgets Qt6::Gui)
endfunction()
