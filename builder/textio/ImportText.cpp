#include "builder/textio/ImportText.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace builder {

namespace {

// Windows-1252 at 0x80 to 0x9F; the five bytes it leaves undefined map to the
// control characters of the same value, as Windows converts them.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const uchar b = uchar(c);
        *out++ = b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// UTF-16 without a mark: text other than UTF-16 holds no NUL bytes, while
// UTF-16 of mostly Latin, Cyrillic or Greek text has its high bytes of 0 on
// one side of each pair. The side holding nearly every NUL, with NULs in at
// least one unit of four, tells the byte order.
std::optional<QStringConverter::Encoding> unmarkedUtf16(QByteArrayView bytes)
{
    qsizetype nuls[2] = {0, 0};
    const qsizetype units = bytes.size() / 2;
    for (qsizetype i = 0; i < units * 2; ++i)
        nuls[i & 1] += bytes[i] == '\0' ? 1 : 0;
    const qsizetype all = nuls[0] + nuls[1];
    for (const int side : {0, 1}) {
        if (units > 0 && nuls[side] * 4 >= units && nuls[side] * 10 >= all * 9)
            return side == 1 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    }
    return std::nullopt;
}

// The length of the well-formed UTF-8 sequence of several bytes at p, or 0.
qsizetype utf8SequenceAt(const uchar *p, const uchar *end)
{
    const uchar lead = *p;
    qsizetype length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;   // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// UTF-8 is the text's encoding when its well-formed sequences of several
// bytes outnumber the bytes that fit no sequence: a few damaged bytes in a
// UTF-8 file then read as U+FFFD, while text in Windows-1252, whose letters
// above 127 seldom happen to form a sequence, stays Windows-1252.
bool mostlyUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *end = p + bytes.size();
    qsizetype sequences = 0;
    qsizetype strays = 0;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const qsizetype length = utf8SequenceAt(p, end);
        if (length) {
            ++sequences;
            p += length;
        } else {
            ++strays;
            ++p;
        }
    }
    return strays == 0 || sequences > strays;
}

} // namespace

QString decodeImportText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    if (const std::optional<QStringConverter::Encoding> utf16 = unmarkedUtf16(bytes))
        return decodeWith(*utf16, bytes);
    if (mostlyUtf8(bytes))
        return decodeWith(QStringConverter::Utf8, bytes);
    return fromWindows1252(bytes);
}

QStringList splitTextLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    const QChar *data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineEnd(data[i]))
            continue;
        lines.append(text.mid(start, i - start));
        if (data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString asOneLine(const QString &text)
{
    if (std::none_of(text.begin(), text.end(), isLineEnd))
        return text;
    QString line;
    line.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!isLineEnd(c)) {
            line.append(c);
            continue;
        }
        line.append(u' ');
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
    }
    return line;
}

QString trimControls(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() < 33)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() < 33)
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
}

bool PairReader::readLinePair()
{
    m_pair = {};
    QString *fields[] = {&m_pair.word, &m_pair.translation};
    for (QString *field : fields) {
        while (field->isEmpty()) {
            if (m_lineIndex >= m_lines.size())
                return false;
            *field = trimControls(m_lines.at(m_lineIndex++));
        }
    }
    return true;
}

bool PairReader::readSeparatedPair(const QString &separator)
{
    m_pair = {};
    if (separator.isEmpty()) {
        m_lineIndex = int(m_lines.size());
        return false;
    }
    while (m_lineIndex < m_lines.size()) {
        const QString line = trimControls(m_lines.at(m_lineIndex++));
        const qsizetype at = line.indexOf(separator);
        if (line.isEmpty() || at < 0)
            continue;
        m_pair.word = trimControls(line.left(at));
        m_pair.translation = trimControls(line.mid(at + separator.size()));
        return true;
    }
    return false;
}

std::vector<ImportedPair> importPairs(const QStringList &lines, ImportForm form, const QString &separator)
{
    std::vector<ImportedPair> pairs;
    PairReader reader(lines);
    while (reader.lineIndex() < lines.size()) {
        const bool found = form == ImportForm::LinePairs ? reader.readLinePair() : reader.readSeparatedPair(separator);
        if (!found)
            break;
        pairs.push_back(reader.pair());
    }
    return pairs;
}

GridRows importedRows(const std::vector<ImportedPair> &pairs)
{
    GridRows rows;
    qsizetype characters = 0;
    for (const ImportedPair &pair : pairs)
        characters += pair.word.size() + pair.translation.size();
    rows.reserve(qsizetype(pairs.size()), characters * 3);
    for (const ImportedPair &pair : pairs)
        rows.append(Mark::Yes, QStringView(withoutNulCharacters(pair.word)),
                    QStringView(withoutNulCharacters(pair.translation)));
    return rows;
}

} // namespace builder
