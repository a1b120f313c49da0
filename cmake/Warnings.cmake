# Warnings for the project's own code. Third-party headers come in through imported targets, whose
# include folders are system folders, so their warnings stay out of the way.
add_library(tessaloom_warnings INTERFACE)
target_compile_options(tessaloom_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(TESSALOOM_WARNINGS_AS_ERRORS)
  target_compile_options(tessaloom_warnings INTERFACE -Werror)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # g++ 12 reports these on correct code (mostly inside the standard library at -O2).
    target_compile_options(tessaloom_warnings INTERFACE
      -Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=array-bounds
      -Wno-error=stringop-overflow -Wno-error=stringop-overread)
  elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # clang 19 with g++ 12's standard library: std::stable_sort calls the deprecated
    # std::get_temporary_buffer, and the library's own pragma does not cover the instantiation. The
    # default build (g++) still reports deprecated calls of ours.
    target_compile_options(tessaloom_warnings INTERFACE -Wno-deprecated-declarations)
  endif()
endif()
if((CMAKE_UNITY_BUILD OR TESSALOOM_UNITY_BATCH_SIZE) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a unity build every source is included into a batch file, so g++ takes each for a header and
  # warns that a class uses a type from the file's anonymous namespace; in one source that is fine.
  target_compile_options(tessaloom_warnings INTERFACE -Wno-subobject-linkage)
endif()
