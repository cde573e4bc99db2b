#pragma once

#include <QString>

// Values of freedesktop desktop entries (menu entries, autostart entries).
namespace platform {

// The Exec value that starts one program without arguments: the path quoted
// by the Exec rules where it needs quotes, then escaped as a string value.
QString desktopExecValue(const QString &program);

// The program of an Exec value (its first argument, unquoted and unescaped).
QString programFromDesktopExec(const QString &value);

// A string value (Name, TryExec, ...): backslashes and control characters escaped.
QString desktopStringValue(const QString &text);

} // namespace platform
