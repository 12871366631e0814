# tarnel_embed(<target> <namespace>): every .js and .css file beside the target's
# sources becomes an `inline constexpr kit::Html` in <folder>_assets.h, named after
# the file with dots and dashes as underscores (charts.stacked_area.js ->
# charts_stacked_area_js), in namespace <namespace>::assets.
function(tarnel_embed target ns)
  file(GLOB assets CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.js" "${CMAKE_CURRENT_SOURCE_DIR}/*.css")
  list(SORT assets)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/generated/${ns}_assets.h")
  string(REPLACE ";" "|" files_arg "${assets}")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DNS=${ns} "-DFILES=${files_arg}"
            -P "${PROJECT_SOURCE_DIR}/cmake/embed_gen.cmake"
    DEPENDS ${assets} "${PROJECT_SOURCE_DIR}/cmake/embed_gen.cmake"
    COMMENT "Embedding ${ns} assets"
    VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}/generated")
endfunction()

# tarnel_library(<folder> <deps>...): the folder's .cpp files as one static
# library that links exactly the given lower layers.
function(tarnel_library name)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    set(placeholder "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${placeholder}" "// ${name} has no sources yet.\n")
    set(sources "${placeholder}")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
