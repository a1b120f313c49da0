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
