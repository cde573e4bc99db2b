#pragma once

#include <QString>

// The XDG autostart entry that starts lexamore-idle at login, so that the
// screen saver comes on when the computer is idle. The user's entry is never
// replaced: one turned off (Hidden=true) or removed by hand stays as it is
// or comes back only when missing.
namespace setup {

inline constexpr char IdleProgram[] = "lexamore-idle";

// ${XDG_CONFIG_HOME:-~/.config}/autostart/lexamore-idle.desktop
QString idleAutostartPath();

enum class AutostartResult { Written, Kept, Failed };

// Writes the entry for installFolder (ending in '/') when there is none.
AutostartResult writeIdleAutostart(const QString &installFolder);

} // namespace setup
