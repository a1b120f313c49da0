# What the UI kit's widgets add to TessaloomWidgets: the Markdown renderer and the embedded fonts.

# The five faces the kit names by PostScript name, fetched by scripts/setup into the git-ignored
# fonts/ folder. They are embedded as Qt resources under :/fonts/<PostScript name>.ttf, and the OFL
# text that covers them is installed beside the application's data. Without them the build still
# works: registerFonts() logs one line at start and the kit draws in DejaVu Sans at the same sizes.
set(TESSALOOM_KIT_FONTS_DIR "${PROJECT_SOURCE_DIR}/fonts" CACHE PATH "Folder of the kit's font files (scripts/setup fills it)")
set(TESSALOOM_KIT_FONT_FACES
  SourceSansPro-Regular SourceSansPro-SemiBold SourceSansPro-Bold Poppins-Regular Poppins-SemiBold)

function(tessaloom_kit_widgets target)
  # cmark-gfm is loaded on first use (Code/Common/UI/MarkdownOnDemand.cpp), not linked: only its
  # headers. Its forwarders define cmark-gfm's own functions: kept out of the unity batches.
  target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:PkgConfig::CMARK,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
  set_source_files_properties("${PROJECT_SOURCE_DIR}/Code/Common/UI/MarkdownOnDemand.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

  set(files "")
  set(missing "")
  foreach(face IN LISTS TESSALOOM_KIT_FONT_FACES)
    set(file "${TESSALOOM_KIT_FONTS_DIR}/${face}.ttf")
    if(EXISTS "${file}")
      list(APPEND files "${file}")
      set_source_files_properties("${file}" PROPERTIES QT_RESOURCE_ALIAS "${face}.ttf")
    else()
      list(APPEND missing "${face}")
    endif()
  endforeach()
  if(missing)
    message(STATUS "Kit fonts missing in ${TESSALOOM_KIT_FONTS_DIR} (${missing}): the kit draws in DejaVu Sans; run scripts/setup")
    return()
  endif()
  qt_add_resources(${target} tessaloom_kit_fonts PREFIX "/fonts" FILES ${files})
  if(EXISTS "${TESSALOOM_KIT_FONTS_DIR}/LICENSE_FONT")
    install(FILES "${TESSALOOM_KIT_FONTS_DIR}/LICENSE_FONT" DESTINATION "${CMAKE_INSTALL_DATADIR}/tessaloom/fonts")
  endif()
endfunction()
