#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool isComment(QStringView trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

// "[name]" -> name; empty optional for any other line.
std::optional<QString> sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

struct KeyValue
{
    QString key;
    QString value;
};

std::optional<KeyValue> keyValue(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return KeyValue{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Where a key's line stands: the section's header line and the key line (-1 when
// missing), and the last line that belongs to the section's body.
struct Place
{
    qsizetype sectionLine = -1;
    qsizetype keyLine = -1;
    qsizetype lastBodyLine = -1;   // last key or comment line of the section
};

Place locate(const QStringList &lines, const QString &section, const QString &key)
{
    Place place;
    bool inSection = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (inSection)
                break;   // the first section of that name is the one used
            inSection = sameName(*name, section);
            if (inSection) {
                place.sectionLine = i;
                place.lastBodyLine = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (!lines[i].trimmed().isEmpty())
            place.lastBodyLine = i;
        if (place.keyLine < 0) {
            if (const auto kv = keyValue(lines[i]); kv && sameName(kv->key, key))
                place.keyLine = i;
        }
    }
    return place;
}

// The file as it is on disk, line by line with each line's own ending, so that
// a write changes only the line it means (other lines keep their bytes, also
// where they are not valid UTF-8).
struct FileLines
{
    QList<QByteArray> raw;
    QStringList text;            // the same lines decoded, without line ends
    QByteArray newline = "\n";  // for lines we add: the file's own line end
};

FileLines readFileLines(const QString &path)
{
    FileLines lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    const QByteArray data = file.readAll();
    for (qsizetype start = 0; start < data.size();) {
        const qsizetype newline = data.indexOf('\n', start);
        const qsizetype end = newline < 0 ? data.size() : newline + 1;
        lines.raw.append(data.mid(start, end - start));
        start = end;
    }
    for (qsizetype i = 0; i < lines.raw.size(); ++i) {
        QByteArray line = lines.raw[i];
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0 && line.startsWith("\xEF\xBB\xBF"))
            line.remove(0, 3);
        lines.text.append(QString::fromUtf8(line));
    }
    if (!lines.raw.isEmpty() && lines.raw.first().endsWith("\r\n"))
        lines.newline = "\r\n";
    return lines;
}

QByteArray lineEnd(const QByteArray &raw)
{
    if (raw.endsWith("\r\n"))
        return "\r\n";
    return raw.endsWith('\n') ? "\n" : "";
}

void replaceLine(FileLines &lines, qsizetype i, const QString &text)
{
    lines.raw[i] = text.toUtf8() + lineEnd(lines.raw[i]);
    lines.text[i] = text;
}

void insertLine(FileLines &lines, qsizetype i, const QString &text)
{
    if (i > 0 && !lines.raw[i - 1].endsWith('\n'))
        lines.raw[i - 1] += lines.newline;
    lines.raw.insert(i, text.toUtf8() + lines.newline);
    lines.text.insert(i, text);
}

void removeLine(FileLines &lines, qsizetype i)
{
    lines.raw.removeAt(i);
    lines.text.removeAt(i);
}

// What a write may put into the file without changing its structure: a line
// break would start new keys or sections, "]" would end a section name early,
// "=" would split a key name, and a key that starts like a comment or a section
// header could never be read back.
bool isWritable(const QString &section, const QString &key, const QString &value)
{
    const auto hasLineBreak = [](const QString &text) {
        return text.contains(u'\n') || text.contains(u'\r');
    };
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
        return false;
    if (section.contains(u']') || key.contains(u'='))
        return false;
    const QString trimmedKey = key.trimmed();
    return !(trimmedKey.startsWith(u'[') || isComment(trimmedKey));
}

bool isReadOnlyFile(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0;
}

// The digits are taken into a 32-bit unsigned value that wraps, as the profile
// function's does ("4294967297" reads as 1).
std::optional<qint32> parseLeadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    quint32 value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10u + quint32(text[i].unicode() - u'0');
        any = true;
        ++i;
    }
    if (!any)
        return std::nullopt;
    return qint32(negative ? 0u - value : value);
}

bool allDigits(QStringView text, int base)
{
    for (QChar c : text) {
        const bool digit = (c >= u'0' && c <= u'9')
            || (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!digit)
            return false;
    }
    return !text.isEmpty();
}

// GetPrivateProfileString drops one pair of enclosing quotes, so that a value
// may be written with blanks or a ";" at its ends.
QString withoutEnclosingQuotes(const QString &value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

// The writers' turn: an exclusive flock on a lock file beside the INI file,
// held from the read to the replace. The INI file itself cannot carry the
// lock, as the replace puts a new file in its place. Without a lock file (the
// folder is missing or read-only) the write goes on and fails or succeeds as
// it would alone.
class WriterLock
{
public:
    explicit WriterLock(const QString &iniPath)
    {
        const QFileInfo info(iniPath);
        const QByteArray lockPath =
            QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);   // releases the lock
    }
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

private:
    int m_fd = -1;
};

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

void IniFile::reload()
{
    m_lines.reset();
}

const QStringList &IniFile::lines() const
{
    if (!m_lines)
        m_lines = readFileLines(m_path).text;
    return *m_lines;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    return withoutEnclosingQuotes(readStoredString(section, key, QString()));
}

QString IniFile::readStoredString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QStringList &text = lines();
    const Place place = locate(text, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    return keyValue(text[place.keyLine])->value;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return locate(lines(), section, key).keyLine >= 0;
}

bool IniFile::hasSection(const QString &section) const
{
    return locate(lines(), section, QString()).sectionLine >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString &line : lines()) {
        if (const auto name = sectionName(line))
            names.append(*name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    bool inSection = false;
    for (const QString &line : lines()) {
        if (const auto name = sectionName(line)) {
            if (inSection)
                break;
            inSection = sameName(*name, section);
        } else if (inSection) {
            if (const auto kv = keyValue(line))
                names.append(kv->key);
        }
    }
    return names;
}

int IniFile::readProfileInt(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = readString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    // A value with no digits reads as 0, as the profile function answers.
    return parseLeadingDecimal(text).value_or(0);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    QString text = readString(section, key, QString()).trimmed();
    if (text.isEmpty())
        return defaultValue;
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    if (!allDigits(text, base))
        return defaultValue;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok)
        return defaultValue;
    if (base == 16) {
        // Hexadecimal may spell any 32-bit pattern, $FFFFFFFF being -1.
        if (value > 0xFFFFFFFFLL)
            return defaultValue;
        const quint32 bits = quint32(value);
        return qint32(negative ? 0u - bits : bits);
    }
    const qint64 signedValue = negative ? -value : value;
    if (signedValue < INT_MIN || signedValue > INT_MAX)
        return defaultValue;
    return int(signedValue);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    if (!isWritable(section, key, value))
        return false;
    const WriterLock lock(m_path);
    FileLines lines = readFileLines(m_path);
    const Place place = locate(lines.text, section, key);
    if (place.keyLine >= 0) {
        // The file's own spelling of the key stays.
        replaceLine(lines, place.keyLine, keyValue(lines.text[place.keyLine])->key + u'=' + value);
    } else if (place.sectionLine >= 0) {
        insertLine(lines, place.lastBodyLine + 1, key.trimmed() + u'=' + value);
    } else {
        if (!lines.text.isEmpty() && !lines.text.last().trimmed().isEmpty())
            insertLine(lines, lines.raw.size(), QString());
        insertLine(lines, lines.raw.size(), u'[' + section.trimmed() + u']');
        insertLine(lines, lines.raw.size(), key.trimmed() + u'=' + value);
    }
    return save(lines.raw.join(), lines.text);
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    const WriterLock lock(m_path);
    FileLines lines = readFileLines(m_path);
    const Place place = locate(lines.text, section, key);
    if (place.keyLine < 0)
        return true;
    removeLine(lines, place.keyLine);
    return save(lines.raw.join(), lines.text);
}

bool IniFile::save(const QByteArray &content, const QStringList &text)
{
    // Checked by hand because root may write a read-only file, and a settings
    // file the user made read-only must stay as it is.
    if (isReadOnlyFile(m_path))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size() || !file.commit())
        return false;
    m_lines = text;
    return true;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

QString getProfileString(const QString &file, const QString &section, const QString &key,
                         const QString &defaultValue)
{
    return IniFile(file).readString(section, key, defaultValue);
}

int getProfileInt(const QString &file, const QString &section, const QString &key, int defaultValue)
{
    return IniFile(file).readProfileInt(section, key, defaultValue);
}

bool writeProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value)
{
    return IniFile(file).writeString(section, key, value);
}

} // namespace platform
