#include "IniFile.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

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
    return a.compare(b, Qt::CaseInsensitive) == 0;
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

QStringList readLines(const QString &path, bool *crlf = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    if (crlf)
        *crlf = data.contains("\r\n");
    QStringList lines = QString::fromUtf8(data).split(u'\n');
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the newline after the last line
    return lines;
}

bool isReadOnlyFile(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return (st.st_mode & S_IWUSR) == 0;
}

std::optional<qint64> parseLeadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool any = false;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 0xFFFFFFFFLL)
            value = 0xFFFFFFFFLL;   // the 32-bit result wraps as Windows' does
        any = true;
        ++i;
    }
    if (!any)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    reload();
}

void IniFile::reload()
{
    m_lines = readLines(m_path);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Place place = locate(m_lines, section, key);
    if (place.keyLine < 0)
        return defaultValue;
    return keyValue(m_lines[place.keyLine])->value;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    return locate(m_lines, section, key).keyLine >= 0;
}

bool IniFile::hasSection(const QString &section) const
{
    return locate(m_lines, section, QString()).sectionLine >= 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const QString &line : m_lines) {
        if (const auto name = sectionName(line))
            names.append(*name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    bool inSection = false;
    for (const QString &line : m_lines) {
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
    return int(qint32(quint32(parseLeadingDecimal(text).value_or(0))));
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
    if (text.isEmpty() || text.startsWith(u'+') || text.startsWith(u'-'))
        return defaultValue;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok)
        return defaultValue;
    if (base == 16) {
        // Hexadecimal may spell any 32-bit pattern, $FFFFFFFF being -1.
        if (value > 0xFFFFFFFFLL)
            return defaultValue;
        const qint32 bits = qint32(quint32(value));
        return negative ? -bits : bits;
    }
    const qint64 signedValue = negative ? -value : value;
    if (signedValue < INT_MIN || signedValue > INT_MAX)
        return defaultValue;
    return int(signedValue);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    bool crlf = false;
    QStringList lines = readLines(m_path, &crlf);
    const QString entry = key + u'=' + value;
    const Place place = locate(lines, section, key);
    if (place.keyLine >= 0) {
        lines[place.keyLine] = entry;
    } else if (place.sectionLine >= 0) {
        lines.insert(place.lastBodyLine + 1, entry);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(entry);
    }
    return save(lines, crlf);
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    bool crlf = false;
    QStringList lines = readLines(m_path, &crlf);
    const Place place = locate(lines, section, key);
    if (place.keyLine < 0)
        return true;
    lines.removeAt(place.keyLine);
    return save(lines, crlf);
}

bool IniFile::save(const QStringList &lines, bool crlf)
{
    if (isReadOnlyFile(m_path))
        return false;
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray newline = crlf ? "\r\n" : "\n";
    for (const QString &line : lines) {
        file.write(line.toUtf8());
        file.write(newline);
    }
    if (!file.commit())
        return false;
    m_lines = lines;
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
