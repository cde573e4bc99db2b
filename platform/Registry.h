#pragma once

#include <QString>

#include <optional>

// HKEY_CURRENT_USER over ${XDG_CONFIG_HOME:-~/.config}/lexamore/registry.ini:
// one section per key path, one name=value line per string value; key and value
// names compare without regard to case. Two keys are answered from Linux:
//   Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders, AppData:
//     ${XDG_DATA_HOME:-~/.local/share}
//   Software\Microsoft\Windows\CurrentVersion\Run, LxBPanel: the Exec command
//     of ${XDG_CONFIG_HOME:-~/.config}/autostart/LxBPanel.desktop (written and
//     removed with the value); an entry the desktop will not start (hidden,
//     switched off, its program gone, not shown on the desktops running: see
//     autostartProgram in DesktopEntry.h) is no value, and writing one replaces it.
namespace platform {

inline constexpr char ShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr char RunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

QString registryFilePath();
// The autostart entry that holds the Run value LxBPanel.
QString panelAutostartFilePath();

class RegistryKey
{
public:
    // Opens an existing key for reading; never creates it.
    static std::optional<RegistryKey> openForRead(const QString &keyPath);

    // A missing value is nullopt.
    std::optional<QString> readString(const QString &valueName) const;
    const QString &path() const { return m_path; }

private:
    explicit RegistryKey(QString path) : m_path(std::move(path)) {}
    QString m_path;
};

// A missing key or value gives the empty text.
QString readRegistryString(const QString &keyPath, const QString &valueName);
// Creates the key as needed; false when the file (or autostart entry) could not be written.
bool writeRegistryString(const QString &keyPath, const QString &valueName, const QString &value);
bool deleteRegistryValue(const QString &keyPath, const QString &valueName);

} // namespace platform
