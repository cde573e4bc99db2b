# lexamore_add_desktop_entry(<target> FILE <name>.desktop NAME <title>
#                            [COMMENT <text>] [ARGUMENTS <args>] [MIME_TYPE <type>])
# Installs a desktop entry that starts the program of <target> from the
# install folder, when that target exists. The entry is written at install time,
# so that it names the prefix given to `cmake --install --prefix`. Its icon is
# the program icon named like the entry (lexamore-panel.desktop: lexamore-panel).
# Task bars match the program's windows to the entry by their WM_CLASS class,
# which Qt takes from the application name, else from the program's file name:
# every program's application name, where it sets one, is its file name.
function(lexamore_add_desktop_entry target)
    cmake_parse_arguments(ARG "" "FILE;NAME;COMMENT;ARGUMENTS;MIME_TYPE" "" ${ARGN})
    if(NOT TARGET ${target})
        return()
    endif()
    get_filename_component(icon "${ARG_FILE}" NAME_WE)
    install(CODE "
        set(entry_file \"${ARG_FILE}\")
        set(entry_icon \"${icon}\")
        set(entry_mime_type \"${ARG_MIME_TYPE}\")
        set(entry_name \"${ARG_NAME}\")
        set(entry_comment \"${ARG_COMMENT}\")
        set(entry_arguments \"${ARG_ARGUMENTS}\")
        set(entry_program \"\${CMAKE_INSTALL_PREFIX}/${LEXAMORE_INSTALL_DIR}/$<TARGET_FILE_NAME:${target}>\")
        set(entry_window_class \"$<TARGET_FILE_NAME:${target}>\")
        set(entry_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
        include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write-desktop-entry.cmake\")")
endfunction()

# The programs' icons: the hicolor theme under the prefix for desktop entries
# and menus, and a copy beside the programs for their windows and tray icon
# (widgets/programicon), mirrored into <build>/bin for the tests.
set(LEXAMORE_PROGRAM_ICONS lexamore-screensaver lexamore-panel lexamore-configurator
    lexamore-builder lexamore-wizard)
set(icon_copies)
foreach(icon IN LISTS LEXAMORE_PROGRAM_ICONS)
    set(source "${CMAKE_CURRENT_LIST_DIR}/icons/${icon}.svg")
    set(copy "${LEXAMORE_BIN_DIR}/icons/${icon}.svg")
    add_custom_command(OUTPUT "${copy}"
        COMMAND ${CMAKE_COMMAND} -E copy_if_different "${source}" "${copy}"
        DEPENDS "${source}"
        VERBATIM)
    list(APPEND icon_copies "${copy}")
    install(FILES "${source}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
    install(FILES "${source}" DESTINATION "${LEXAMORE_INSTALL_DIR}/icons")
endforeach()
add_custom_target(lexamore_program_icons ALL DEPENDS ${icon_copies})

# Vocabulary files open in the builder through a MIME type of our own.
install(FILES "${CMAKE_CURRENT_LIST_DIR}/mime/lexamore-vocabulary.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages")
