#include "platform/Registry.h"

#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

constexpr char RootPrefix[] = "HKEY_CURRENT_USER\\";
constexpr char AutostartValue[] = "LxBPanel";
constexpr char AppDataValue[] = "AppData";

QString dataHome() { return userDataHome(); }
QString configHome() { return userConfigHome(); }

QString autostartFile()
{
    return configHome() + QStringLiteral("/autostart/LxBPanel.desktop");
}

QString normalizedKey(QString keyPath)
{
    keyPath.replace(u'/', u'\\');
    while (keyPath.endsWith(u'\\'))
        keyPath.chop(1);
    while (keyPath.startsWith(u'\\'))
        keyPath.remove(0, 1);
    return keyPath;
}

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

// Desktop-entry Exec quoting of one argument, then string-value escaping.
QString execLineFor(const QString &program)
{
    QString argument = program;
    argument.replace(u'%', QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool needsQuotes = argument.isEmpty();
    for (QChar c : std::as_const(argument))
        needsQuotes = needsQuotes || reserved.contains(c);
    if (needsQuotes) {
        QString quoted = QStringLiteral("\"");
        for (QChar c : std::as_const(argument)) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        argument = quoted + u'"';
    }
    QString escaped;
    for (QChar c : std::as_const(argument)) {
        switch (c.unicode()) {
        case '\\': escaped += QStringLiteral("\\\\"); break;
        case '\n': escaped += QStringLiteral("\\n"); break;
        case '\t': escaped += QStringLiteral("\\t"); break;
        case '\r': escaped += QStringLiteral("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

QString programFromExecLine(const QString &line)
{
    QString value;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'\\' && i + 1 < line.size()) {
            const QChar next = line[++i];
            switch (next.unicode()) {
            case 's': value += u' '; break;
            case 'n': value += u'\n'; break;
            case 't': value += u'\t'; break;
            case 'r': value += u'\r'; break;
            default: value += next;
            }
        } else {
            value += line[i];
        }
    }
    QString program;
    if (value.startsWith(u'"')) {
        for (qsizetype i = 1; i < value.size() && value[i] != u'"'; ++i) {
            if (value[i] == u'\\' && i + 1 < value.size())
                ++i;
            program += value[i];
        }
    } else {
        program = value.section(u' ', 0, 0);
    }
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return program;
}

std::optional<QString> readAutostart()
{
    QFile file(autostartFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("Exec=")))
            return programFromExecLine(line.mid(5));
    }
    return std::nullopt;
}

bool writeAutostart(const QString &value)
{
    QString program = value.trimmed();
    if (program.size() >= 2 && program.startsWith(u'"') && program.endsWith(u'"'))
        program = program.mid(1, program.size() - 2);
    const QString file = autostartFile();
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Lexamore Tutor Background Panel\n"
                                        "Exec=%1\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(execLineFor(program));
    out.write(text.toUtf8());
    return out.commit();
}

} // namespace

QString registryFilePath()
{
    return configHome() + QStringLiteral("/lexamore/registry.ini");
}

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
    if (isAutostart(m_path, valueName))
        return readAutostart();
    const IniFile file(registryFilePath());
    const QString section = sectionFor(m_path);
    if (!file.hasKey(section, valueName))
        return std::nullopt;
    // Registry values are stored as given: no profile quoting applies.
    return file.readStoredString(section, valueName, QString());
}

QString readRegistryString(const QString &keyPath, const QString &valueName)
{
    const auto key = RegistryKey::openForRead(keyPath);
    if (!key)
        return QString();
    return key->readString(valueName).value_or(QString());
}

bool writeRegistryString(const QString &keyPath, const QString &valueName, const QString &value)
{
    if (isAutostart(keyPath, valueName))
        return writeAutostart(value);
    const QString path = registryFilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return IniFile(path).writeString(sectionFor(keyPath), valueName, value);
}

bool deleteRegistryValue(const QString &keyPath, const QString &valueName)
{
    if (isAutostart(keyPath, valueName)) {
        const QString file = autostartFile();
        return !QFile::exists(file) || QFile::remove(file);
    }
    return IniFile(registryFilePath()).removeKey(sectionFor(keyPath), valueName);
}

} // namespace platform
