# The build's assets/ folder: a copy of content/ plus what is generated from it.
add_custom_target(content_assets ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RUSHLINE_ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/content ${RUSHLINE_ASSETS_DIR}
  COMMENT "Copying content into assets/"
  VERBATIM)
