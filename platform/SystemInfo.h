#pragma once

#include <QString>

namespace platform {

// The platform identifier GetVersionEx reports: 2 is the NT family. Linux
// reports the NT family; tests may force another value to reach the old branch.
constexpr int PlatformWin32Windows = 1;
constexpr int PlatformWin32NT = 2;
int platformId();
void setPlatformIdForTesting(int id);   // 0 restores the real answer

// The folder of the running executable (/proc/self/exe), ending in '/'.
QString programFolder();
// Why programFolder() does not name the folder: its path is not valid UTF-8,
// so the text holds U+FFFD where the path holds other bytes. Empty when it does.
QString programFolderProblem();

// ${XDG_DATA_HOME:-$HOME/.local/share} and ${XDG_CONFIG_HOME:-$HOME/.config},
// without a trailing '/'. A relative XDG value is ignored, as the base
// directory rules ask.
//
// Paths are bytes and folder texts are UTF-8: a HOME or XDG value that is not
// valid UTF-8 (a Latin-1 home folder from an older system) has no text. Its
// lossy text (U+FFFD for each such byte) would name another folder, beside
// the user's, that a write could create; so such a folder is given below
// /dev/null instead, where nothing can ever be read, made or written, by any
// user. userFoldersProblem() says why, naming the variable.
QString userDataHome();
QString userConfigHome();
QString userFoldersProblem();   // empty when both folders are named

// strerror of an errno value; -1 stands for the calling thread's last error.
// "ERROR" when the system has no text for it.
QString systemErrorText(int code);

} // namespace platform
