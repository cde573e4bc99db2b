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

// ${XDG_DATA_HOME:-$HOME/.local/share} and ${XDG_CONFIG_HOME:-$HOME/.config},
// without a trailing '/'. A relative XDG value is ignored, as the base
// directory rules ask.
QString userDataHome();
QString userConfigHome();

// strerror of an errno value; -1 stands for the calling thread's last error.
// "ERROR" when the system has no text for it.
QString systemErrorText(int code);

} // namespace platform
