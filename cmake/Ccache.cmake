find_program(TESSALOOM_CCACHE ccache)
if(TESSALOOM_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The test programs use precompiled headers; ccache caches compiles that use one only with these
  # sloppiness settings (the header is made just before the sources that include it), and hashes the
  # checksum written beside a header rather than its bytes, which name the clone's folder
  # (PrecompiledHeaderChecksum.cmake).
  set(launcher "${CMAKE_COMMAND}" -E env
    "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
    "CCACHE_PCH_EXTSUM=true" "${TESSALOOM_CCACHE}")
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()
