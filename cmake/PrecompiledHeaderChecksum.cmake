# Compiler launcher of the targets that make a precompiled header:
#   cmake -DSOURCE_DIR=<dir> -DBINARY_DIR=<dir> -P PrecompiledHeaderChecksum.cmake -- <compile command...>
# Runs the compile, and when it wrote a precompiled header, writes "<header>.sum" beside it: a checksum
# of the headers it was made from (their contents, their paths inside the clone) and of the command.
#
# A precompiled header records the absolute paths of the clone it was made in, so a fresh clone in
# another folder makes a header with other bytes from the same sources. ccache hashes a header's bytes
# into every compile that uses it, so without this file every test object of a fresh clone missed the
# cache. With pch_external_checksum, ccache hashes the ".sum" file instead, which only changes when
# what the header was made from changes.

cmake_minimum_required(VERSION 3.25)

set(command "")
set(after_separator FALSE)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(index RANGE 1 ${last})
  if(after_separator)
    list(APPEND command "${CMAKE_ARGV${index}}")
  elseif(CMAKE_ARGV${index} STREQUAL "--")
    set(after_separator TRUE)
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "PrecompiledHeaderChecksum: no compile command after --")
endif()

execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  # The compiler has already said why; cmake -P can only leave with status 1.
  message(FATAL_ERROR "PrecompiledHeaderChecksum: the compile failed (${status})")
endif()

set(output "")
set(depfile "")
set(next "")
foreach(argument IN LISTS command)
  if(next STREQUAL "output")
    set(output "${argument}")
  elseif(next STREQUAL "depfile")
    set(depfile "${argument}")
  endif()
  set(next "")
  if(argument STREQUAL "-o")
    set(next "output")
  elseif(argument STREQUAL "-MF")
    set(next "depfile")
  endif()
endforeach()
if(NOT output MATCHES "\\.(pch|gch)$")
  return()
endif()
# ninja runs the compile in the build folder, and so do we.
foreach(path output depfile)
  if(${path} AND NOT IS_ABSOLUTE "${${path}}")
    set(${path} "${BINARY_DIR}/${${path}}")
  endif()
endforeach()
if(NOT depfile OR NOT EXISTS "${depfile}")
  # Without the list of headers nothing safe can be said: ccache falls back to the header's bytes.
  file(REMOVE "${output}.sum")
  return()
endif()

# "<target>: <header> <header> \
#    <header>", a space inside a path written as "\ ".
file(READ "${depfile}" dependencies)
string(REPLACE "\\\n" " " dependencies "${dependencies}")
string(ASCII 1 escaped_space)
string(REPLACE "\\ " "${escaped_space}" dependencies "${dependencies}")
string(REGEX REPLACE "^[^:]*:" "" dependencies "${dependencies}")
string(REGEX REPLACE "[ \t\r\n]+" ";" dependencies "${dependencies}")

# Paths inside the clone are written relative to it, so that another folder gives the same text.
function(tessaloom_clone_relative text variable)
  string(REPLACE "${BINARY_DIR}" "<build>" text "${text}")
  string(REPLACE "${SOURCE_DIR}" "<source>" text "${text}")
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()

tessaloom_clone_relative("${command}" summary)
string(APPEND summary "\n")
foreach(dependency IN LISTS dependencies)
  if(dependency STREQUAL "")
    continue()
  endif()
  string(REPLACE "${escaped_space}" " " dependency "${dependency}")
  if(NOT IS_ABSOLUTE "${dependency}")
    set(dependency "${BINARY_DIR}/${dependency}")
  endif()
  file(SHA256 "${dependency}" digest)
  tessaloom_clone_relative("${dependency}" name)
  string(APPEND summary "${digest} ${name}\n")
endforeach()

string(SHA256 checksum "${summary}")
file(WRITE "${output}.sum.tmp" "${checksum}\n")
file(RENAME "${output}.sum.tmp" "${output}.sum")
