# Link with mold when it is installed: linking the test programs, each of which pulls in the test
# support libraries, is a good share of a build, and mold does it several times faster than ld.bfd.
option(TESSALOOM_USE_MOLD "Link with mold when it is installed" ON)
if(TESSALOOM_USE_MOLD)
  find_program(TESSALOOM_MOLD mold)
  if(TESSALOOM_MOLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=mold" TESSALOOM_LINKER_SUPPORTS_MOLD)
    if(TESSALOOM_LINKER_SUPPORTS_MOLD)
      add_link_options(-fuse-ld=mold)
    endif()
  endif()
endif()

# tessaloom_qt_first(<executable>)
# Puts Qt's libraries first among the libraries the executable needs. At start-up the loader looks up
# every symbol the libraries bind along that list, in its order, and most of those symbols are Qt's
# own: behind zlib, ICU, GLib and our own shared library, each lookup passed those first. Link options
# come before the objects and libraries on the command line, which gives the order.
function(tessaloom_qt_first target)
  target_link_options(${target} PRIVATE $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core>)
endfunction()
