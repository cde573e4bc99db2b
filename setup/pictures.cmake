# The background pictures, painted by make_pictures into <bin>/pictures.
find_package(JPEG REQUIRED)
add_executable(make_pictures ${CMAKE_CURRENT_LIST_DIR}/make_pictures.cpp)
target_link_libraries(make_pictures PRIVATE JPEG::JPEG lexamore_defaults)

set(LEXAMORE_PICTURES Dawn Dunes Dusk Lagoon Meadow Mist)
set(picture_files ${LEXAMORE_PICTURES})
list(TRANSFORM picture_files PREPEND "${LEXAMORE_BIN_DIR}/pictures/")
list(TRANSFORM picture_files APPEND ".jpg")
add_custom_command(OUTPUT ${picture_files}
    COMMAND make_pictures ${picture_files}
    DEPENDS make_pictures
    COMMENT "Painting the background pictures"
    VERBATIM)
add_custom_target(lexamore_pictures ALL DEPENDS ${picture_files})
install(FILES ${picture_files} DESTINATION ${LEXAMORE_INSTALL_DIR}/pictures)
