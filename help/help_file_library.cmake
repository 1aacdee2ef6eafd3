# The help file and its two forms, without the framework: tested without a screen, and
# fuzzed by a project of its own (fuzz/), which includes this file too.
add_library(torvan_help_file STATIC
  ${CMAKE_CURRENT_LIST_DIR}/help_compiled_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_file_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_file_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_glyph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_layout_cache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_text_form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help_topic.cpp
)
target_include_directories(torvan_help_file PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(torvan_help_file PUBLIC torvan_data)
