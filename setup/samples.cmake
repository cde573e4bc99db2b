# The sample vocabularies: text in samples/, made into <bin>/samples/*.lxdb.
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/sampletext)

set(LEXAMORE_SAMPLES French-English German-English Russian-English Travel/Spanish-English)

# make_samples writes through the store's own writer, with the system's library.
add_executable(make_samples ${CMAKE_CURRENT_LIST_DIR}/make_samples.cpp)
target_link_libraries(make_samples PRIVATE lexamore_sample_text store_vocabulary lexamore_defaults)

set(sample_files)
foreach(sample IN LISTS LEXAMORE_SAMPLES)
    set(source "${CMAKE_CURRENT_LIST_DIR}/samples/${sample}.txt")
    set(output "${LEXAMORE_BIN_DIR}/samples/${sample}.lxdb")
    add_custom_command(OUTPUT "${output}"
        COMMAND make_samples "${LEXAMORE_SYSTEM_SQLITE}" "${source}" "${output}"
        DEPENDS make_samples "${source}"
        COMMENT "Making the sample vocabulary ${sample}"
        VERBATIM)
    list(APPEND sample_files "${output}")
    get_filename_component(folder "${sample}" DIRECTORY)
    install(FILES "${output}" DESTINATION "${LEXAMORE_INSTALL_DIR}/samples/${folder}")
endforeach()
add_custom_target(lexamore_samples ALL DEPENDS ${sample_files})
