# Install-time part of lexamore_add_desktop_entry: writes one desktop entry.
# The program path is quoted by the desktop-entry rules for Exec, so that a
# prefix with blanks or quotes still starts the right file.
set(quoted "${entry_program}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
string(REPLACE "`" "\\`" quoted "${quoted}")
string(REPLACE "$" "\\$" quoted "${quoted}")
set(quoted "\"${quoted}\"")
string(REPLACE "%" "%%" quoted "${quoted}")
# Exec is a string value too: its own backslashes are escaped once more.
string(REPLACE "\\" "\\\\" quoted "${quoted}")
set(exec "${quoted}")
if(entry_arguments)
    string(APPEND exec " ${entry_arguments}")
endif()

set(try_exec "${entry_program}")
string(REPLACE "\\" "\\\\" try_exec "${try_exec}")

set(content "[Desktop Entry]
Type=Application
Version=1.0
Name=${entry_name}
Comment=${entry_comment}
Exec=${exec}
TryExec=${try_exec}
Icon=${entry_icon}
Terminal=false
StartupWMClass=${entry_window_class}
Categories=Education;Languages;
")
if(entry_mime_type)
    string(APPEND content "MimeType=${entry_mime_type};\n")
endif()
file(MAKE_DIRECTORY "${entry_folder}")
message(STATUS "Installing: ${entry_folder}/${entry_file}")
file(WRITE "${entry_folder}/${entry_file}" "${content}")
