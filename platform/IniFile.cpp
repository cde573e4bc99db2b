#include "platform/IniFile.h"

#include "platform/FileReplace.h"
#include "platform/LockWait.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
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

// Section names are found through a hash of their folded form: the
// configurator's save of a thousand schemes looks up thousands of sections.
QString nameKey(const QString &name)
{
    return iniSectionKey(name);
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct Line
{
    QByteArray raw;   // as on disk, with its own line end; other lines keep their bytes,
                      // also where they are not valid UTF-8
    QString text;     // decoded, without the line end
};

// A section's header line and the lines below it up to the next header; the
// first block holds the lines before the first header and has no name.
struct Block
{
    QString name;
    QList<Line> lines;
};

QByteArray lineEnd(const QByteArray &raw)
{
    if (raw.endsWith("\r\n"))
        return "\r\n";
    return raw.endsWith('\n') ? "\n" : "";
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

} // namespace

QString iniSectionKey(const QString &name)
{
    return name.trimmed().toCaseFolded();
}

struct IniFile::Document
{
    QList<Block> blocks{Block()};
    QHash<QString, qsizetype> firstBlock;   // nameKey -> the first block of that name, the one used
    QByteArray newline = "\n";              // for lines we add: the file's own line end

    static Document parse(const QByteArray &data)
    {
        Document doc;
        for (qsizetype start = 0; start < data.size();) {
            const qsizetype newline = data.indexOf('\n', start);
            const qsizetype end = newline < 0 ? data.size() : newline + 1;
            Line line{data.mid(start, end - start), QString()};
            QByteArray bytes = line.raw;
            if (bytes.endsWith('\n'))
                bytes.chop(1);
            if (bytes.endsWith('\r'))
                bytes.chop(1);
            if (start == 0) {
                if (line.raw.endsWith("\r\n"))
                    doc.newline = "\r\n";
                if (bytes.startsWith("\xEF\xBB\xBF"))
                    bytes.remove(0, 3);
            }
            line.text = QString::fromUtf8(bytes);
            if (const auto name = sectionName(line.text)) {
                const QString folded = nameKey(*name);
                if (!doc.firstBlock.contains(folded))
                    doc.firstBlock.insert(folded, doc.blocks.size());
                doc.blocks.append(Block{*name, {}});
            }
            doc.blocks.last().lines.append(std::move(line));
            start = end;
        }
        return doc;
    }

    QByteArray bytes() const
    {
        QByteArray data;
        for (const Block &block : blocks) {
            for (const Line &line : block.lines)
                data += line.raw;
        }
        return data;
    }

    const Block *section(const QString &name) const
    {
        const auto it = firstBlock.constFind(nameKey(name));
        return it == firstBlock.cend() ? nullptr : &blocks[*it];
    }

    // The key's line in the section's block, -1 when missing.
    static qsizetype keyLine(const Block &block, const QString &key)
    {
        for (qsizetype i = 1; i < block.lines.size(); ++i) {
            if (const auto kv = keyValue(block.lines[i].text); kv && sameName(kv->key, key))
                return i;
        }
        return -1;
    }

    // The last line of the file, which a line added after it must follow.
    Line *lastLine()
    {
        for (qsizetype b = blocks.size() - 1; b >= 0; --b) {
            if (!blocks[b].lines.isEmpty())
                return &blocks[b].lines.last();
        }
        return nullptr;
    }

    void insertLine(Block &block, qsizetype i, const QString &text)
    {
        Line *before = i > 0 ? &block.lines[i - 1] : nullptr;
        if (before && !before->raw.endsWith('\n'))
            before->raw += newline;
        block.lines.insert(i, Line{text.toUtf8() + newline, text});
    }

    void set(const QString &section, const QString &key, const QString &value)
    {
        const auto it = firstBlock.constFind(nameKey(section));
        if (it != firstBlock.cend()) {
            Block &block = blocks[*it];
            if (const qsizetype i = keyLine(block, key); i >= 0) {
                // The file's own spelling of the key stays.
                Line &line = block.lines[i];
                line.text = keyValue(line.text)->key + u'=' + value;
                line.raw = line.text.toUtf8() + lineEnd(line.raw);
                return;
            }
            // After the section's last key or comment, before blank lines.
            qsizetype last = 0;
            for (qsizetype i = 1; i < block.lines.size(); ++i) {
                if (!block.lines[i].text.trimmed().isEmpty())
                    last = i;
            }
            insertLine(block, last + 1, key.trimmed() + u'=' + value);
            return;
        }
        Line *last = lastLine();
        if (last && !last->raw.endsWith('\n'))
            last->raw += newline;
        if (last && !last->text.trimmed().isEmpty())
            blocks.last().lines.append(Line{newline, QString()});
        const QString header = u'[' + section.trimmed() + u']';
        firstBlock.insert(nameKey(section), blocks.size());
        blocks.append(Block{section.trimmed(), {Line{header.toUtf8() + newline, header}}});
        insertLine(blocks.last(), 1, key.trimmed() + u'=' + value);
    }

    // False when there was no such key.
    bool remove(const QString &section, const QString &key)
    {
        const auto it = firstBlock.constFind(nameKey(section));
        if (it == firstBlock.cend())
            return false;
        Block &block = blocks[*it];
        const qsizetype i = keyLine(block, key);
        if (i < 0)
            return false;
        block.lines.removeAt(i);
        return true;
    }
};

namespace {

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
// it would alone. A turn that does not come within the wait (another writer
// hangs) fails the write rather than the window that waits for it.
class WriterLock
{
public:
    WriterLock(const QString &iniPath, const LockWait &wait)
    {
        const QFileInfo info(iniPath);
        const QByteArray lockPath =
            QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lock"));
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if ((error != EWOULDBLOCK && error != EINTR) || wait.over()) {
                m_timedOut = error == EWOULDBLOCK || error == EINTR;
                ::close(m_fd);
                m_fd = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~WriterLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);   // releases the lock
    }
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    // Another writer held the file for the whole wait.
    bool timedOut() const { return m_timedOut; }

private:
    int m_fd = -1;
    bool m_timedOut = false;
};

// A name that is no regular file reads as a missing file, and so does one
// over the bound.
QByteArray readFile(const QString &path)
{
    return readSettingsFile(path).bytes;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

void IniChanges::setString(const QString &section, const QString &key, const QString &value)
{
    m_changes.append(Change{section, key, value});
}

void IniChanges::setInteger(const QString &section, const QString &key, int value)
{
    setString(section, key, QString::number(value));
}

void IniChanges::removeKey(const QString &section, const QString &key)
{
    m_changes.append(Change{section, key, std::nullopt});
}

void IniFile::reload()
{
    m_document.reset();
}

const IniFile::Document &IniFile::document() const
{
    if (!m_document)
        m_document = std::make_shared<const Document>(Document::parse(readFile(m_path)));
    return *m_document;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    return withoutEnclosingQuotes(readStoredString(section, key, QString()));
}

QString IniFile::readStoredString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Block *block = document().section(section);
    const qsizetype i = block ? Document::keyLine(*block, key) : -1;
    if (i < 0)
        return defaultValue;
    return keyValue(block->lines[i].text)->value;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const Block *block = document().section(section);
    return block && Document::keyLine(*block, key) >= 0;
}

bool IniFile::hasSection(const QString &section) const
{
    return document().section(section) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    const QList<Block> &blocks = document().blocks;
    for (qsizetype b = 1; b < blocks.size(); ++b)
        names.append(blocks[b].name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Block *block = document().section(section)) {
        for (qsizetype i = 1; i < block->lines.size(); ++i) {
            if (const auto kv = keyValue(block->lines[i].text))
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
    IniChanges changes;
    changes.setString(section, key, value);
    return write(changes).written();
}

bool IniFile::removeKey(const QString &section, const QString &key)
{
    IniChanges changes;
    changes.removeKey(section, key);
    return write(changes).written();
}

IniWriteResult IniFile::write(const IniChanges &changes)
{
    return write(changes, LockWait());
}

IniWriteResult IniFile::write(const IniChanges &changes, const LockWait &wait)
{
    IniWriteResult result;
    qsizetype held = 0;
    for (const IniChanges::Change &change : changes.m_changes) {
        if (!isWritable(change.section, change.key, change.value.value_or(QString()))) {
            result = {IniWriteResult::Status::ValueNotHeld, change.section, change.key};
            break;
        }
        ++held;
    }
    if (held == 0)
        return result;

    const IniWriteResult notWritten{IniWriteResult::Status::FileNotWritten, {}, {}};
    const WriterLock lock(m_path, wait);
    if (lock.timedOut()) {
        IniWriteResult locked = notWritten;
        locked.lockHeld = true;
        return locked;
    }
    const WholeFile old = readSettingsFile(m_path);
    if (old.tooLarge) {
        IniWriteResult leftAlone = notWritten;
        leftAlone.reason = old.error;
        return leftAlone;
    }
    Document doc = Document::parse(old.bytes);
    bool changed = false;
    for (qsizetype i = 0; i < held; ++i) {
        const IniChanges::Change &change = changes.m_changes[i];
        if (change.value) {
            doc.set(change.section, change.key, *change.value);
            changed = true;
        } else {
            changed = doc.remove(change.section, change.key) || changed;
        }
    }
    // Removing keys that are not there leaves the file alone.
    if (!changed)
        return result;
    const QByteArray content = doc.bytes();
    // Checked by hand because root may write a read-only file, and a settings
    // file the user made read-only must stay as it is.
    if (isReadOnlyFile(m_path))
        return notWritten;
    // A FIFO or a folder in the file's place is the user's: not replaced.
    if (pathKind(m_path) == PathKind::Other)
        return notWritten;
    if (const FileWriteResult replaced = replaceFile(m_path, content); !replaced.ok()) {
        IniWriteResult failed = notWritten;
        // The reason is given where the disk refused the bytes; a missing
        // folder reads as the plain failure the programs have always said.
        failed.refused = replaced.refusedByFileSystem();
        if (failed.refused)
            failed.reason = replaced.error;
        return failed;
    }
    m_document = std::make_shared<const Document>(std::move(doc));
    return result;
}

IniWriteResult KeptIniChanges::write(const QString &path, const IniChanges &changes)
{
    return write(path, changes, LockWait());
}

IniWriteResult KeptIniChanges::write(const QString &path, const IniChanges &changes, const LockWait &wait)
{
    // The kept ones first, so that a later change of the same key wins.
    IniChanges all = m_kept.value(path);
    all.m_changes += changes.m_changes;
    const IniWriteResult result = IniFile(path).write(all, wait);
    if (result.keptOut()) {
        m_kept.insert(path, all);
        m_reasons.insert(path, result.lockHeld ? QString::fromLatin1(LockHeldReason) : result.reason);
    } else {
        m_kept.remove(path);
        m_reasons.remove(path);
    }
    return result;
}

QStringList KeptIniChanges::writeKept(const LockWait &wait)
{
    for (const QString &path : m_kept.keys())
        write(path, IniChanges(), wait);
    return m_kept.keys();
}

QStringList KeptIniChanges::keptKeys(const QString &path) const
{
    QStringList keys;
    for (const IniChanges::Change &change : m_kept.value(path).m_changes) {
        if (!keys.contains(change.key, Qt::CaseInsensitive))
            keys.append(change.key);
    }
    return keys;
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
