/*
 * Reads and writes freedesktop desktop entries following GLib's key-file rules. desktopEntryGroup
 * parses the [Desktop Entry] group into a key map, and desktopString, desktopStringList and
 * desktopBoolean decode the values. autostartProgram combines these with the current desktops to
 * decide whether an autostart entry would launch, and returns its program. desktopExecValue and
 * desktopStringValue do the reverse, escaping a program path so it reads back as the same first
 * Exec word.
 */
#include "platform/DesktopEntry.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// GLib's white space: the ASCII blanks and line ends.
bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// Trims leading and trailing ASCII white space only. For example, "Hidden = true  " splits into
// the key "Hidden" and the value "true".
QString withoutAsciiSpace(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isAsciiSpace(text[begin]))
        ++begin;
    while (end > begin && isAsciiSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin).toString();
}

// access with X_OK also succeeds on a searchable directory, so stat is needed to rule directories
// out.
bool isExecutableFile(const QByteArray &path)
{
    struct stat info{};
    return ::access(path.constData(), X_OK) == 0 && ::stat(path.constData(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The first word of a command line as a shell splits it: quotes and
// backslashes undone, up to the first blank outside quotes. None for an
// unclosed quote or an empty line, which GLib refuses.
std::optional<QString> firstShellWord(const QString &line)
{
    // Leading blanks are skipped, and a line of only blanks has no first word.
    qsizetype i = 0;
    while (i < line.size() && isAsciiSpace(line[i]))
        ++i;
    if (i == line.size())
        return std::nullopt;
    QString word;
    for (; i < line.size() && !isAsciiSpace(line[i]); ++i) {
        const QChar c = line[i];
        // Inside single quotes everything is taken literally, backslashes included, up to the next
        // single quote.
        if (c == u'\'') {
            const qsizetype close = line.indexOf(u'\'', i + 1);
            if (close < 0)
                return std::nullopt;
            word += QStringView(line).mid(i + 1, close - i - 1);
            i = close;
        } else if (c == u'"') {
            for (++i;; ++i) {
                if (i == line.size())
                    return std::nullopt;
                if (line[i] == u'"')
                    break;
                if (line[i] == u'\\' && i + 1 < line.size()
                    && QStringView(u"$`\"\\\n").contains(line[i + 1]))
                    ++i;
                word += line[i];
            }
        } else if (c == u'\\') {
            if (++i == line.size())
                return std::nullopt;
            if (line[i] != u'\n')
                word += line[i];
        } else {
            word += c;
        }
    }
    return word;
}

} // namespace

// Escapes only backslash, newline, tab and carriage return, the characters desktopString turns
// back.
QString desktopStringValue(const QString &text)
{
    QString escaped;
    for (QChar c : text) {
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

QString desktopExecValue(const QString &program)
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
    return desktopStringValue(argument);
}

// Returns nullopt when anything other than a comment comes before the first group, or when that
// group is not [Desktop Entry], or when there is no group at all. Only keys of the [Desktop Entry]
// group are kept, lines without an '=' after a key are ignored, and a repeated key keeps its last
// value.
std::optional<QHash<QString, QString>> desktopEntryGroup(const QByteArray &text)
{
    QHash<QString, QString> keys;
    bool started = false;
    bool inEntry = false;
    for (const QString &raw : QString::fromUtf8(text).split(u'\n')) {
        const QString line = withoutAsciiSpace(raw);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            if (!started && !inEntry)
                return std::nullopt;
            started = true;
            continue;
        }
        // Anything but a comment before the first group: GLib refuses the file.
        if (!started)
            return std::nullopt;
        const qsizetype equals = line.indexOf(u'=');
        if (inEntry && equals > 0)
            keys.insert(withoutAsciiSpace(QStringView(line).left(equals)),
                        withoutAsciiSpace(QStringView(line).mid(equals + 1)));
    }
    if (!started)
        return std::nullopt;
    return keys;
}

// Only the exact words true, false, 1 and 0 count. Anything else, such as "True" or "yes", gives
// nullopt, and each caller picks the default.
std::optional<bool> desktopBoolean(const QString &value)
{
    qsizetype length = value.size();
    while (length > 0 && isAsciiSpace(value[length - 1]))
        --length;
    const QStringView word = QStringView(value).left(length);
    if (word == u"true" || word == u"1")
        return true;
    if (word == u"false" || word == u"0")
        return false;
    return std::nullopt;
}

QString desktopString(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[++i].unicode()) {
        case 's': text += u' '; break;
        case 'n': text += u'\n'; break;
        case 't': text += u'\t'; break;
        case 'r': text += u'\r'; break;
        default: text += value[i];
        }
    }
    return text;
}

// Splits at semicolons not escaped by a backslash; escapes stay in each item until desktopString
// decodes it. For example, "KDE;GNOME;" gives KDE and GNOME, the empty last item is dropped, and
// a;;b keeps an empty middle item.
QStringList desktopStringList(const QString &value)
{
    QStringList items;
    QString item;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            item += value[i];
            item += value[++i];
        } else if (value[i] == u';') {
            items << desktopString(item);
            item.clear();
        } else {
            item += value[i];
        }
    }
    if (!item.isEmpty())
        items << desktopString(item);
    return items;
}

// A name with a slash is checked as a path. Otherwise each PATH folder is tried, with
// /bin:/usr/bin:. when PATH is unset, and an empty folder stands for the current directory.
bool programCanRun(const QString &program)
{
    if (program.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(program);
    if (program.contains(u'/'))
        return isExecutableFile(name);
    const QByteArray path = qEnvironmentVariableIsSet("PATH") ? qgetenv("PATH") : QByteArray("/bin:/usr/bin:.");
    for (const QByteArray &folder : path.split(':')) {
        if (isExecutableFile((folder.isEmpty() ? QByteArray(".") : folder) + '/' + name))
            return true;
    }
    return false;
}

// Checks run in order: the file must parse and have Type Application, and it must not be Hidden,
// where a non-boolean counts as not hidden. X-GNOME-Autostart-enabled, when present, must be a
// true boolean. A TryExec, if given, must be runnable, and the first Exec word must be runnable.
// The desktop lists are checked last.
std::optional<QString> autostartProgram(const QByteArray &entry, const QString &currentDesktops)
{
    const std::optional<QHash<QString, QString>> keys = desktopEntryGroup(entry);
    if (!keys || desktopString(keys->value(QStringLiteral("Type"))) != QLatin1String("Application"))
        return std::nullopt;
    if (desktopBoolean(keys->value(QStringLiteral("Hidden"))).value_or(false))
        return std::nullopt;
    if (const auto enabled = keys->constFind(QStringLiteral("X-GNOME-Autostart-enabled"));
        enabled != keys->cend() && !desktopBoolean(*enabled).value_or(false))
        return std::nullopt;
    if (const QString tryExec = desktopString(keys->value(QStringLiteral("TryExec")));
        !tryExec.isEmpty() && !programCanRun(tryExec))
        return std::nullopt;
    // "%%" stands for "%" in Exec.
    std::optional<QString> program = firstShellWord(desktopString(keys->value(QStringLiteral("Exec"))));
    if (program)
        program->replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (!program || !programCanRun(*program))
        return std::nullopt;

    // For each desktop running, in order: named by OnlyShowIn, it starts;
    // named by NotShowIn, it does not. Named by neither list, it starts
    // unless there is an OnlyShowIn.
    const auto onlyShowIn = keys->constFind(QStringLiteral("OnlyShowIn"));
    const QStringList only = onlyShowIn == keys->cend() ? QStringList() : desktopStringList(*onlyShowIn);
    const QStringList notIn = desktopStringList(keys->value(QStringLiteral("NotShowIn")));
    // Worked case: with desktops "A:B", OnlyShowIn=A and NotShowIn=B, A matches first and the
    // program is returned. With no desktops set, any OnlyShowIn key makes the entry not start.
    for (const QString &desktop : currentDesktops.split(u':', Qt::SkipEmptyParts)) {
        if (only.contains(desktop))
            return program;
        if (notIn.contains(desktop))
            return std::nullopt;
    }
    if (onlyShowIn != keys->cend())
        return std::nullopt;
    return program;
}

// Gives an empty string for an Exec line that cannot be split, and does not check whether the
// program exists.
QString programFromDesktopExec(const QString &line)
{
    QString program = firstShellWord(desktopString(line)).value_or(QString());
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return program;
}

} // namespace platform
