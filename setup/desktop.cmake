# lexamore_add_desktop_entry(<target> FILE <name>.desktop NAME <title>
#                            [COMMENT <text>] [ARGUMENTS <args>])
# Installs a desktop entry that starts the program of <target> from the
# install folder, when that target exists. The entry is written at install time,
# so that it names the prefix given to `cmake --install --prefix`.
function(lexamore_add_desktop_entry target)
    cmake_parse_arguments(ARG "" "FILE;NAME;COMMENT;ARGUMENTS" "" ${ARGN})
    if(NOT TARGET ${target})
        return()
    endif()
    install(CODE "
        set(entry_file \"${ARG_FILE}\")
        set(entry_name \"${ARG_NAME}\")
        set(entry_comment \"${ARG_COMMENT}\")
        set(entry_arguments \"${ARG_ARGUMENTS}\")
        set(entry_program \"\${CMAKE_INSTALL_PREFIX}/${LEXAMORE_INSTALL_DIR}/$<TARGET_FILE_NAME:${target}>\")
        set(entry_folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
        include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/write-desktop-entry.cmake\")")
endfunction()
