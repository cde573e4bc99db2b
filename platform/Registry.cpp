/*
 * Maps registry-style reads, writes and deletes of string values onto an INI file in the user's
 * config folder, one section per normalized key path with the root name before it. Two values are
 * answered elsewhere: AppData under the shell-folders key is the user data folder, and the
 * LxBPanel value under the Run key lives in a desktop autostart entry. openForRead yields a
 * RegistryKey holding the normalized path, and its readString chooses among the three sources. The
 * free functions wrap it for reads, or go straight to the file or the entry for writes and
 * deletes.
 */
#include "platform/Registry.h"

#include "platform/DesktopEntry.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "platform/RegularFile.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// Put before each normalized key path to name its section, so "/Software/X/" is stored under
// "HKEY_CURRENT_USER\Software\X".
constexpr char RootPrefix[] = "HKEY_CURRENT_USER\\";
constexpr char AutostartValue[] = "LxBPanel";
constexpr char AppDataValue[] = "AppData";

QString dataHome() { return userDataHome(); }
QString configHome() { return userConfigHome(); }

QString autostartFile()
{
    return configHome() + QStringLiteral("/autostart/LxBPanel.desktop");
}

// Turns slashes into backslashes and strips leading and trailing separators, so "/Software/X/" and
// "Software\X" both give "Software\X"; doubled separators inside the path are kept.
QString normalizedKey(QString keyPath)
{
    keyPath.replace(u'/', u'\\');
    while (keyPath.endsWith(u'\\'))
        keyPath.chop(1);
    while (keyPath.startsWith(u'\\'))
        keyPath.remove(0, 1);
    return keyPath;
}

// Only the key path is normalized, not the name, so the constants must carry no outer backslashes;
// the match ignores case.
bool isKey(const QString &keyPath, const char *name)
{
    return normalizedKey(keyPath).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isValue(const QString &valueName, const char *name)
{
    return valueName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isAutostart(const QString &keyPath, const QString &valueName)
{
    return isKey(keyPath, RunKey) && isValue(valueName, AutostartValue);
}

QString sectionFor(const QString &keyPath)
{
    return QLatin1String(RootPrefix) + normalizedKey(keyPath);
}

// An entry the desktop will not start is no value.
std::optional<QString> readAutostart()
{
    // An unreadable or oversized entry is not ok here, and reads as no value.
    const WholeFile file = readSettingsFile(autostartFile());
    if (!file.ok())
        return std::nullopt;
    // autostartProgram gets the running desktops from XDG_CURRENT_DESKTOP and decides whether the
    // entry counts, giving its program.
    return platform::autostartProgram(file.bytes, qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
}

bool writeAutostart(const QString &value)
{
    // One pair of outer quotes is removed, so "\"/opt/p x\"" becomes /opt/p x before
    // desktopExecValue formats it; the size check keeps a lone quote character as it is.
    QString program = value.trimmed();
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    const QString file = autostartFile();
    // The autostart folder is made first; a name there that exists but is not a regular file is
    // refused rather than replaced.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || pathKind(file) == PathKind::Other)
        return false;
    // An entry over the bound is no entry of ours: left alone.
    if (readSettingsFile(file).tooLarge)
        return false;
    // The whole entry is written anew each time, so no key of an earlier entry survives.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Lexamore Tutor Background Panel\n"
                                        "Exec=%1\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(platform::desktopExecValue(program));
    return replaceFile(file, text.toUtf8()).ok();
}

} // namespace

QString registryFilePath()
{
    return configHome() + QStringLiteral("/lexamore/registry.ini");
}

QString panelAutostartFilePath()
{
    return autostartFile();
}

// The two keys answered from Linux always open, even with no section in the file; any other key
// opens only when its section exists.
std::optional<RegistryKey> RegistryKey::openForRead(const QString &keyPath)
{
    if (isKey(keyPath, ShellFoldersKey) || isKey(keyPath, RunKey))
        return RegistryKey(normalizedKey(keyPath));
    if (!IniFile(registryFilePath()).hasSection(sectionFor(keyPath)))
        return std::nullopt;
    return RegistryKey(normalizedKey(keyPath));
}

std::optional<QString> RegistryKey::readString(const QString &valueName) const
{
    // Only these two values are Linux's; the keys' other values live in the file.
    if (isKey(m_path, ShellFoldersKey) && isValue(valueName, AppDataValue))
        return dataHome();
    // Run-key values other than LxBPanel fall through to the file.
    if (isAutostart(m_path, valueName))
        return readAutostart();
    const IniFile file(registryFilePath());
    const QString section = sectionFor(m_path);
    // hasKey is checked first so that a missing value gives nullopt rather than the empty default.
    if (!file.hasKey(section, valueName))
        return std::nullopt;
    // Registry values are stored as given: no profile quoting applies.
    return file.readStoredString(section, valueName, QString());
}

// A missing key, a missing value and an empty value all give the same empty text.
QString readRegistryString(const QString &keyPath, const QString &valueName)
{
    const auto key = RegistryKey::openForRead(keyPath);
    if (!key)
        return QString();
    return key->readString(valueName).value_or(QString());
}

bool writeRegistryString(const QString &keyPath, const QString &valueName, const QString &value)
{
    // Only the Run LxBPanel value is routed; an AppData value written here lands in the file,
    // where readString does not look.
    if (isAutostart(keyPath, valueName))
        return writeAutostart(value);
    const QString path = registryFilePath();
    // The config folder is made before the first write into it.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return IniFile(path).writeString(sectionFor(keyPath), valueName, value);
}

bool deleteRegistryValue(const QString &keyPath, const QString &valueName)
{
    if (isAutostart(keyPath, valueName)) {
        const QString file = autostartFile();
        // A missing entry counts as deleted; false only when an existing one cannot be removed.
        return !QFile::exists(file) || QFile::remove(file);
    }
    return IniFile(registryFilePath()).removeKey(sectionFor(keyPath), valueName);
}

} // namespace platform
