#include "builder/textio/ImportText.h"

#include <QStringDecoder>

#include <algorithm>
#include <vector>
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

// How the first part of the bytes reads as UTF-16 in one byte order.
struct Utf16Reading
{
    bool text = false;         // no lone surrogate, noncharacter, unassigned or private-use code point, no control but tab, line and page ends
    bool oneScript = false;    // nine letters of ten or more in one script
    bool ideographic = false;  // that script is one of East Asia's
};

bool isEastAsian(QChar::Script script)
{
    return script == QChar::Script_Han || script == QChar::Script_Hangul || script == QChar::Script_Hiragana
        || script == QChar::Script_Katakana || script == QChar::Script_Bopomofo || script == QChar::Script_Yi;
}

// Enough to tell; the whole text is decoded in the order found.
constexpr qsizetype SampledUnits = qsizetype(2) << 20;

Utf16Reading readAsUtf16(QByteArrayView bytes, bool littleEndian)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype units = std::min(bytes.size() / 2, SampledUnits);
    const auto unitAt = [&](qsizetype i) -> char16_t {
        return littleEndian ? char16_t(p[2 * i] | (p[2 * i + 1] << 8)) : char16_t((p[2 * i] << 8) | p[2 * i + 1]);
    };
    std::vector<qsizetype> letters(QChar::ScriptCount, 0);
    qsizetype allLetters = 0;
    Utf16Reading reading;
    for (qsizetype i = 0; i < units; ++i) {
        char32_t code = unitAt(i);
        if (QChar::isHighSurrogate(code)) {
            if (i + 1 >= units || !QChar::isLowSurrogate(unitAt(i + 1)))
                return reading;
            code = QChar::surrogateToUcs4(char16_t(code), unitAt(++i));
        } else if (QChar::isLowSurrogate(code)) {
            return reading;
        }
        if (code < 0x20) {
            if (code != u'\t' && code != u'\n' && code != u'\r' && code != u'\f')
                return reading;
            continue;
        }
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse
            || category == QChar::Other_Control || (code & 0xFFFE) == 0xFFFE)
            return reading;
        const QChar::Script script = QChar::script(code);
        if (QChar::isLetter(code) && script > QChar::Script_Common) {
            ++letters[size_t(script)];
            ++allLetters;
        }
    }
    reading.text = true;
    const auto most = std::max_element(letters.begin(), letters.end());
    reading.oneScript = allLetters > 0 && *most * 10 >= allLetters * 9;
    reading.ideographic = reading.oneScript && isEastAsian(QChar::Script(most - letters.begin()));
    return reading;
}

// UTF-16 without a mark. Text in any other encoding holds no NUL bytes, while
// the line ends, blanks and digits of UTF-16 text have one beside every
// character: NULs on one side of the pairs (most of them) tell the byte
// order, whatever script the letters are in, once the pairs read as text. Without NULs (one word, or a
// line without blanks), UTF-16 is taken where one side of the pairs is a
// short range of small values, the high bytes of an alphabet (Cyrillic's
// 0x04, Greek's 0x03), or, for text that is no UTF-8, where the pairs make
// East Asian letters in one order only; in both cases the pairs must read as
// letters of one script.
std::optional<QStringConverter::Encoding> unmarkedUtf16(QByteArrayView bytes)
{
    if (bytes.size() < 2)
        return std::nullopt;
    qsizetype nuls[2] = {0, 0};
    qsizetype small[2] = {0, 0};   // control values, as high bytes of alphabets are
    const qsizetype pairs = bytes.size() / 2;
    for (qsizetype i = 0; i < pairs * 2; ++i) {
        const uchar b = uchar(bytes[i]);
        nuls[i & 1] += b == 0 ? 1 : 0;
        small[i & 1] += b > 0 && b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f' ? 1 : 0;
    }
    const auto order = [](int highSide) { return highSide == 1 ? QStringConverter::Utf16LE : QStringConverter::Utf16BE; };
    const auto reads = [&](int highSide) { return readAsUtf16(bytes, highSide == 1); };
    if (nuls[0] + nuls[1] > 0) {
        // A character such as U+4E00 has its NUL on the other side: the side
        // with more is tried first, and the order must read as text.
        const int more = nuls[1] >= nuls[0] ? 1 : 0;
        for (const int side : {more, 1 - more}) {
            if (nuls[side] > 0 && reads(side).text)
                return order(side);
        }
        return std::nullopt;
    }
    for (const int side : {0, 1}) {
        if (small[side] * 10 >= pairs * 9) {
            const Utf16Reading reading = reads(side);
            if (reading.text && reading.oneScript)
                return order(side);
        }
    }
    if (mostlyUtf8(bytes))
        return std::nullopt;
    const Utf16Reading little = reads(1);
    const Utf16Reading big = reads(0);
    const bool littleFits = little.text && little.ideographic;
    const bool bigFits = big.text && big.ideographic;
    if (littleFits != bigFits)
        return littleFits ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
    return std::nullopt;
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
    return TextLines(text).toList();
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

QStringView trimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() < 33)
        ++begin;
    while (end > begin && text[end - 1].unicode() < 33)
        --end;
    return text.sliced(begin, end - begin);
}

QString trimControls(const QString &text)
{
    const QStringView trimmed = trimControls(QStringView(text));
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

TextLines::TextLines(QString text)
    : m_text(std::move(text))
{
    const qsizetype size = m_text.size();
    const QChar *data = m_text.constData();
    // Two passes, so that the lists of millions of lines are made once at their size.
    for (const bool counting : {true, false}) {
        qsizetype lines = 0;
        qsizetype start = 0;
        const auto add = [&](qsizetype from, qsizetype to) {
            ++lines;
            if (!counting) {
                m_starts.push_back(quint32(from));
                m_lengths.push_back(quint32(to - from));
            }
        };
        for (qsizetype i = 0; i < size; ++i) {
            if (!isLineEnd(data[i]))
                continue;
            add(start, i);
            if (data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        if (start < size)
            add(start, size);
        if (counting) {
            m_starts.reserve(size_t(lines));
            m_lengths.reserve(size_t(lines));
        }
    }
}

TextLines TextLines::fromLines(const QStringList &lines)
{
    TextLines out;
    out.m_text = lines.join(QLatin1Char('\n'));
    qsizetype start = 0;
    for (const QString &line : lines) {
        out.m_starts.push_back(quint32(start));
        out.m_lengths.push_back(quint32(line.size()));
        start += line.size() + 1;
    }
    return out;
}

QStringList TextLines::toList() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append(at(i).toString());
    return lines;
}

bool PairReader::readLinePair()
{
    m_word = {};
    m_translation = {};
    for (QStringView *field : {&m_word, &m_translation}) {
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
    m_word = {};
    m_translation = {};
    if (separator.isEmpty()) {
        m_lineIndex = m_lines.size();
        return false;
    }
    while (m_lineIndex < m_lines.size()) {
        const QStringView line = trimControls(m_lines.at(m_lineIndex++));
        const qsizetype at = line.indexOf(separator);
        if (line.isEmpty() || at < 0)
            continue;
        m_word = trimControls(line.first(at));
        m_translation = trimControls(line.sliced(at + separator.size()));
        return true;
    }
    return false;
}

namespace {

template<typename Take>
void readPairs(const TextLines &lines, ImportForm form, const QString &separator, Take take)
{
    PairReader reader(lines);
    while (reader.lineIndex() < lines.size()) {
        const bool found = form == ImportForm::LinePairs ? reader.readLinePair() : reader.readSeparatedPair(separator);
        if (!found)
            break;
        take(reader);
    }
}

} // namespace

std::vector<ImportedPair> importPairs(const TextLines &lines, ImportForm form, const QString &separator)
{
    std::vector<ImportedPair> pairs;
    readPairs(lines, form, separator, [&](const PairReader &reader) { pairs.push_back(reader.pair()); });
    return pairs;
}

std::vector<ImportedPair> importPairs(const QStringList &lines, ImportForm form, const QString &separator)
{
    return importPairs(TextLines::fromLines(lines), form, separator);
}

GridRows importRows(const TextLines &lines, ImportForm form, const QString &separator, std::atomic<qint64> *linesDone)
{
    GridRows rows;
    // Room for a row per line and three bytes per character at most: the
    // pages never written stay free, and nothing is copied to grow.
    rows.reserve(form == ImportForm::LinePairs ? lines.size() / 2 + 1 : lines.size(), lines.text().size() * 3);
    const auto withoutNuls = [](QStringView text, QString &buffer) {
        if (!text.contains(QChar(u'\0')))
            return text;
        buffer = withoutNulCharacters(text.toString());
        return QStringView(buffer);
    };
    QString word;
    QString translation;
    readPairs(lines, form, separator, [&](const PairReader &reader) {
        rows.append(Mark::Yes, withoutNuls(reader.word(), word), withoutNuls(reader.translation(), translation));
        if (linesDone)
            linesDone->store(reader.lineIndex(), std::memory_order_relaxed);
    });
    return rows;
}

} // namespace builder
