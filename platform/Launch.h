#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts a program by its full path with an argument vector: posix_spawn, never
// a shell and never a search of the current folder, detached in its own session,
// not waited for. A name without a slash is looked for in PATH only. Returns
// whether the process was started.
bool startProgram(const QString &program, const QStringList &arguments = {});

// ShellExecute "open" of a web page, mail link, folder or document (and the help
// file): xdg-open with the target as one argument, detached. A relative name
// with a leading '-' is passed as its full path, never as an option.
bool openWithDesktop(const QString &target);

// Tests point this at a stub; empty restores "xdg-open".
void setDesktopOpenerForTesting(const QString &program);

} // namespace platform
