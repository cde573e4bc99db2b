#pragma once

#include <QString>

// The XDG autostart entries of the system: the one that starts lexamore-idle
// at login, so that the screen saver comes on when the computer is idle, and
// the panel's own (written by its autostart command). The user's entry is never
// replaced: one turned off (Hidden=true) or removed by hand stays as it is or
// comes back only when missing; only an entry this system wrote, whose program
// is gone because the install folder was moved, is pointed at the current
// install, every other line of it kept.
namespace setup {

inline constexpr char IdleProgram[] = "lexamore-idle";

// ${XDG_CONFIG_HOME:-~/.config}/autostart/lexamore-idle.desktop
QString idleAutostartPath();

enum class AutostartResult
{
    Written,      // there was none (or an empty file): written
    Kept,
    Moved,        // its program was gone: it names the current install's now
    NotAnEntry,   // something else is at its name, the user's: left as it is
    Failed,
};

struct AutostartOutcome
{
    AutostartResult result = AutostartResult::Kept;
    QString oldProgram;   // Moved: the program it named
    QString newProgram;   // Moved: the one it names now
    QString reason;       // NotAnEntry: what is there instead
};

// Writes the idle entry for installFolder (ending in '/') when there is none;
// an entry that names a program that is gone is moved as above. A link, a
// folder, a FIFO or a file holding no desktop entry at its name is left.
AutostartOutcome writeIdleAutostart(const QString &installFolder);

// Moves the entry at path when this system wrote it for `program` (a file
// name in the install folder), that program is gone, and installFolder has it.
// Kept in every other case, a missing entry included.
AutostartOutcome followMovedInstall(const QString &path, const QString &installFolder, const QString &program);

} // namespace setup
