# The sample vocabularies: text in samples/, made into <bin>/samples/*.lxdb.
add_library(lexamore_sample_text STATIC
    ${CMAKE_CURRENT_LIST_DIR}/SampleText.cpp ${CMAKE_CURRENT_LIST_DIR}/SampleText.h)
target_include_directories(lexamore_sample_text PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lexamore_sample_text PUBLIC Qt6::Core PRIVATE lexamore_warnings)

set(LEXAMORE_SAMPLES French-English German-English Russian-English Travel/Spanish-English)
