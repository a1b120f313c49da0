# The licence notices the application shows, made at build time by scripts/license-notices from what
# the installed programs really load, and embedded as the Qt resource :/licenses/notices.txt in the
# object library TessaloomLicenseNotices (the application and the tests that read the notices link it).
#
# The application cannot be traced itself (its notices are part of it), so a probe program stands in
# for it: linked like the application minus the notices, with every shared library on its link line
# kept, it loads at least what the application loads. Next to it are traced the other installed
# programs and libraries, and the libraries the application opens by name at run time (dlopen: libcurl,
# and with it OpenSSL; libsecret; cmark-gfm). Code compiled in without a shared library brings its own
# notice: the header-only libraries (traced to their packages through a header), the embedded fonts'
# OFL text, and whisper.cpp when it is built in.
#
# tessaloom_license_notices(<application target>) — call once the target's libraries are all linked.
function(tessaloom_license_notices application)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/licenses")
  set(notices "${out_dir}/notices.txt")

  get_target_property(linked ${application} LINK_LIBRARIES)
  set(probe_source "${CMAKE_CURRENT_BINARY_DIR}/license_probe.cpp")
  file(WRITE "${probe_source}.in" "int main() { return 0; }\n")
  configure_file("${probe_source}.in" "${probe_source}" COPYONLY)
  add_executable(tessaloom_license_probe "${probe_source}")
  target_link_libraries(tessaloom_license_probe PRIVATE ${linked})
  target_link_options(tessaloom_license_probe PRIVATE "LINKER:--no-as-needed")

  set(arguments --output "${notices}" --own "${PROJECT_BINARY_DIR}"
      --elf "$<TARGET_FILE:tessaloom_license_probe>")
  set(depends tessaloom_license_probe "${PROJECT_SOURCE_DIR}/scripts/license-notices")
  foreach(installed IN ITEMS SweepwellAgent CaptionsMedia UnaflowCore TessaloomImageNetwork TessaloomSvgPictures
                            TessaloomWebPlayerModule)
    if(TARGET ${installed})
      list(APPEND arguments --elf "$<TARGET_FILE:${installed}>")
      list(APPEND depends ${installed})
    endif()
  endforeach()
  # The names API/transport/CurlOnDemand.cpp, Platform/Storage/SecretOnDemand.cpp and
  # Code/Common/UI/MarkdownOnDemand.cpp open.
  foreach(soname IN ITEMS libcurl.so.4 libsecret-1.so.0 libgobject-2.0.so.0
                          libcmark-gfm.so.0.29.0.gfm.6 libcmark-gfm-extensions.so.0.29.0.gfm.6)
    list(APPEND arguments --library ${soname})
  endforeach()
  foreach(pair IN ITEMS "nlohmann_json::nlohmann_json|nlohmann/json.hpp" "tsl::ordered_map|tsl/ordered_map.h")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 library)
    list(GET pair 1 header)
    get_target_property(includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
    find_file(found_header NAMES "${header}" PATHS ${includes} NO_DEFAULT_PATH NO_CACHE)
    if(NOT found_header)
      message(FATAL_ERROR "The licence notices need ${header} of ${library}, which was not found in ${includes}")
    endif()
    list(APPEND arguments --header "${found_header}")
    unset(found_header)
  endforeach()
  # The fonts are embedded only when every face is there (cmake/KitWidgets.cmake).
  set(all_faces ON)
  foreach(face IN LISTS TESSALOOM_KIT_FONT_FACES)
    if(NOT EXISTS "${TESSALOOM_KIT_FONTS_DIR}/${face}.ttf")
      set(all_faces OFF)
    endif()
  endforeach()
  if(all_faces AND EXISTS "${TESSALOOM_KIT_FONTS_DIR}/LICENSE_FONT")
    list(APPEND arguments --notice "Source Sans Pro and Poppins (fonts embedded in the application)=${TESSALOOM_KIT_FONTS_DIR}/LICENSE_FONT")
    list(APPEND depends "${TESSALOOM_KIT_FONTS_DIR}/LICENSE_FONT")
  elseif(all_faces)
    message(FATAL_ERROR "The kit fonts in ${TESSALOOM_KIT_FONTS_DIR} come without their LICENSE_FONT")
  endif()
  if(whisper_FOUND)
    set(whisper_notice "${PROJECT_SOURCE_DIR}/Modules/Licenses/notices/whisper.cpp.txt")
    list(APPEND arguments --notice "whisper.cpp and ggml (compiled in)=${whisper_notice}")
    list(APPEND depends "${whisper_notice}")
  endif()

  add_custom_command(OUTPUT "${notices}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${out_dir}"
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/license-notices" ${arguments}
    DEPENDS ${depends}
    COMMENT "Collecting the licence notices of the libraries the application loads"
    VERBATIM)
  add_custom_target(tessaloom_license_notices_file DEPENDS "${notices}")

  add_library(TessaloomLicenseNotices OBJECT)
  add_dependencies(TessaloomLicenseNotices tessaloom_license_notices_file)
  qt_add_resources(TessaloomLicenseNotices tessaloom_license_notices
    PREFIX "/licenses" BASE "${out_dir}" FILES "${notices}")
  target_link_libraries(${application} PRIVATE TessaloomLicenseNotices)
endfunction()
