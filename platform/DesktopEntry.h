#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Values of freedesktop desktop entries (menu entries, autostart entries).
namespace platform {

// The Exec value that starts one program without arguments: the path quoted
// by the Exec rules where it needs quotes, then escaped as a string value.
QString desktopExecValue(const QString &program);

// The program of an Exec value (its first argument, unquoted and unescaped).
QString programFromDesktopExec(const QString &value);

// A string value (Name, TryExec, ...): backslashes and control characters escaped.
QString desktopStringValue(const QString &text);

// Reading entries as GLib reads them, which the desktops' sessions use to
// decide what an autostart entry starts.

// The keys of the entry's [Desktop Entry] group, values as written (escapes
// kept); none when the file does not start (after comments and blank lines)
// with that group, which GLib refuses.
// A key given twice has its last value.
std::optional<QHash<QString, QString>> desktopEntryGroup(const QByteArray &text);

// A boolean value: "true" or "1", "false" or "0", with white space after it;
// any other spelling ("True", "yes") is none.
std::optional<bool> desktopBoolean(const QString &value);

// A string value with its escapes (\s, \n, \t, \r, \\) undone.
QString desktopString(const QString &value);

// The items of a list value (OnlyShowIn=GNOME;XFCE;): split at each ";" not
// escaped, each item's escapes undone.
QStringList desktopStringList(const QString &value);

// Whether the program can be run as GLib finds programs: a name holding a "/"
// as it stands, a bare name in PATH (unset: /bin, /usr/bin and the current
// folder); an executable that is no folder.
bool programCanRun(const QString &program);

// The program an autostart entry starts, or none when the session would not
// start it: not an application; Hidden true, or X-GNOME-Autostart-enabled
// present and not true (a value no boolean reads as false there); a TryExec
// or Exec program that cannot run; no Exec; OnlyShowIn naming none of the
// desktops running (XDG_CURRENT_DESKTOP, names separated by ":"), or
// NotShowIn naming one first.
std::optional<QString> autostartProgram(const QByteArray &entry, const QString &currentDesktops);

} // namespace platform
