# What tarnel_release accepts and refuses: each case configures one release
# in a cmake -P child of its own and checks how it ends.
#   cmake -DPROJECT_SOURCE_DIR=<repo> -P cmake/releases_test.cmake
cmake_policy(VERSION 3.25)
set(kDigest "sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/")
set(kOther "sha384-ZYXWVUTSRQPONMLKJIHGFEDCBAzyxwvutsrqponmlkjihgfedcba9876543210+/")

if(DEFINED CHILD)
  include("${CMAKE_CURRENT_LIST_DIR}/releases.cmake")
  tarnel_release(out htmx.org T_VERSION 4.0.2 T_SRI dist/htmx.min.js "${kDigest}"
                 T_PRELOAD_SRI dist/ext/hx-preload.js "${kDigest}")
  message(STATUS "release=${out}")
  return()
endif()

# name | settings (;-separated -D values) | what the output must match
set(cases
  "the release the defaults are of|T_VERSION=4.0.2|release=4.0.2"
  "empty: the pinned one|T_VERSION=|release=4\\.0\\.2"
  "another release with its own digests|T_VERSION=4.0.3,T_SRI=${kOther},T_PRELOAD_SRI=${kOther}|release=4\\.0\\.3"
  "another release with the default digests|T_VERSION=4.0.3|needs its own digests: set T_SRI to"
  "another release with one digest set|T_VERSION=4.0.3,T_SRI=${kOther}|needs its own digests: set T_PRELOAD_SRI to"
  "a release by major version|T_VERSION=4|must be a plain version"
  "a release with markup|T_VERSION=4.0.2\"><script>|must be a plain version"
  "a digest too short|T_VERSION=4.0.2,T_SRI=sha384-abc|T_SRI must be sha384- and 64 base64"
  "a digest with padding|T_VERSION=4.0.2,T_SRI=sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+=|T_SRI must be sha384-"
  "a digest of another hash|T_VERSION=4.0.2,T_PRELOAD_SRI=sha512-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/|T_PRELOAD_SRI must be sha384-"
  "a digest with a quote|T_VERSION=4.0.2,T_SRI=sha384-0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+\"|T_SRI must be sha384-")

set(failed 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 settings)
  list(GET parts 2 want)
  string(REPLACE "," ";" settings "${settings}")
  list(TRANSFORM settings PREPEND "-D")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DCHILD=1 "-DPROJECT_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${settings}
                          -P "${CMAKE_CURRENT_LIST_FILE}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " said "${out}${err}")
  set(ok TRUE)
  if(want MATCHES "^release=")
    if(NOT rc EQUAL 0)
      set(ok FALSE)
    endif()
  elseif(rc EQUAL 0)
    set(ok FALSE)
  endif()
  if(NOT said MATCHES "${want}")
    set(ok FALSE)
  endif()
  if(NOT ok)
    message("FAIL ${name}: exit ${rc}, wanted '${want}', said: ${said}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed} release setting cases failed")
endif()
