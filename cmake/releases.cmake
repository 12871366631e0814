# tarnel_release(<out> <package> <version setting> <release of the defaults>
#                [<digest setting> <file> <default digest>]...)
# Declares the version setting and one digest setting per file the pages load
# from <package>, and sets <out> to the release: the setting, or when it is
# empty the one e2e/package.json pins. A browser refuses a file whose digest
# differs, so another release than the one the default digests belong to is
# refused unless every digest is set.
function(tarnel_release out package setting defaults_of)
  set(${setting} "" CACHE STRING "${package} release the pages load (empty: the pinned one)")
  set(version "${${setting}}")
  if(version STREQUAL "")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/e2e/package.json")
    file(READ "${PROJECT_SOURCE_DIR}/e2e/package.json" e2e_package)
    string(JSON version GET "${e2e_package}" devDependencies "${package}")
  endif()
  if(NOT version MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+(-[0-9A-Za-z]+(\\.[0-9A-Za-z]+)*)?$")
    message(FATAL_ERROR "the ${package} release must be a plain version like ${defaults_of}, not '${version}'")
  endif()
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files digest file default)
    set(${digest} "${default}" CACHE STRING "Subresource Integrity digest of ${package}'s ${file}")
    set(value "${${digest}}")
    string(LENGTH "${value}" length)
    if(NOT value MATCHES "^sha384-[A-Za-z0-9+/]+$" OR NOT length EQUAL 71)
      message(FATAL_ERROR "${digest} must be sha384- and 64 base64 characters, not '${value}'")
    endif()
    if(NOT version STREQUAL defaults_of AND value STREQUAL default)
      message(FATAL_ERROR "${package} ${version} needs its own digests: set ${digest} to the sha384 "
                          "Subresource Integrity of ${package}@${version}/${file} (the default is ${defaults_of}'s)")
    endif()
  endwhile()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
