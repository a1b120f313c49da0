# The application's screens and services live in one folder each under Code/ and Modules/. Their
# types refer to each other across folders (AppState holds every form, a card opens the sign-in
# sheet), so they cannot be per-folder libraries in a fixed order. Instead every widget-free file is
# part of TessaloomLogic and every file under a UI/ folder part of TessaloomWidgets. TessaloomLogic
# links nothing of QtGui or QtWidgets, so a widget include outside UI/ does not compile, and the
# core-only presets build and sanitise all of the logic.

# Splits TESSALOOM_FOLDERS at TessaloomLogic: the logic layer is everything up to and including it,
# the widget layer everything after it (Platform/Widgets to Loomcut). Sets TESSALOOM_LOGIC_FOLDERS,
# TESSALOOM_WIDGET_FOLDERS and TESSALOOM_BUILT_FOLDERS, the entries this build adds (the top level
# and tests/ walk the same list): a core-only build leaves out the whole widget layer, so no
# sanitizer preset ever makes a target that links QtWidgets.
macro(tessaloom_split_layers)
  list(FIND TESSALOOM_FOLDERS TessaloomLogic _tessaloom_logic_index)
  if(_tessaloom_logic_index EQUAL -1)
    message(FATAL_ERROR "TESSALOOM_FOLDERS must list TessaloomLogic, where the widget layer begins")
  endif()
  math(EXPR _tessaloom_logic_count "${_tessaloom_logic_index} + 1")
  list(SUBLIST TESSALOOM_FOLDERS 0 ${_tessaloom_logic_count} TESSALOOM_LOGIC_FOLDERS)
  list(SUBLIST TESSALOOM_FOLDERS ${_tessaloom_logic_count} -1 TESSALOOM_WIDGET_FOLDERS)
  set(TESSALOOM_BUILT_FOLDERS ${TESSALOOM_LOGIC_FOLDERS})
  if(NOT TESSALOOM_CORE_ONLY)
    list(APPEND TESSALOOM_BUILT_FOLDERS ${TESSALOOM_WIDGET_FOLDERS})
  endif()
endmacro()

# Sources of one layer: every .cpp under Code/ and Modules/ except the captions core (a library of
# its own), inside (WIDGETS) or outside a UI/ folder.
function(tessaloom_application_sources out)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  file(GLOB_RECURSE candidates CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/Code/*.cpp" "${PROJECT_SOURCE_DIR}/Modules/*.cpp")
  set(result "")
  foreach(file IN LISTS candidates)
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${file}")
    # The WebEngine player, the remote pictures' network library and the SVG drawing are libraries of
    # their own (Code/Common/Player, Code/Common/ImageNetwork, Code/Common/SvgPictures).
    if(relative MATCHES "^Modules/Captions/Core/" OR relative MATCHES "^Code/Common/Player/"
       OR relative MATCHES "^Code/Common/ImageNetwork/" OR relative MATCHES "^Code/Common/SvgPictures/")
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
           PlatformStorage Qt6::Core PkgConfig::MINIZIP ZLIB::ZLIB nlohmann_json::nlohmann_json)
  # The agent program an installed Tessaloom copies into its support folder when it registers it.
  target_compile_definitions(TessaloomLogic PRIVATE
    TESSALOOM_INSTALLED_AGENT="${CMAKE_INSTALL_FULL_LIBEXECDIR}/tessaloom/SweepwellAgent")
endfunction()

function(tessaloom_widgets_library)
  tessaloom_application_sources(sources WIDGETS)
  if(NOT sources)
    return()
  endif()
  tessaloom_library(NAME TessaloomWidgets
    SOURCES ${sources}
    PUBLIC TessaloomLogic Qt6::Widgets Qt6::Gui)
  tessaloom_kit_widgets(TessaloomWidgets)
  tessaloom_widget_assets(TessaloomWidgets)
  # The screens are containers and components of the Qt adaptor; the widget platform layer opens
  # dialogs and links.
  target_link_libraries(TessaloomWidgets PUBLIC UnaflowQt PlatformWidgets)
endfunction()

# The kit's controls: the colour pop-over, remote images (their QtNetwork part is a library opened on
# first use, Code/Common/ImageNetwork), and the asset catalog, whose SVG pictures are embedded as Qt
# resources under ":/tessaloom/assets/<name>.svg" and drawn by a library opened on first use
# (Code/Common/SvgPictures).
function(tessaloom_widget_assets target)
  target_link_libraries(${target} PUBLIC ColorPickerPopover PRIVATE ${CMAKE_DL_LIBS})
  set(images_dir "${PROJECT_SOURCE_DIR}/Code/Common/UI/Assets/images")
  file(GLOB images CONFIGURE_DEPENDS "${images_dir}/*.svg")
  qt_add_resources(${target} tessaloom_assets PREFIX "/tessaloom/assets" BASE "${images_dir}" FILES ${images})
endfunction()
