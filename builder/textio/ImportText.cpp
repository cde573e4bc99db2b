#include "builder/textio/ImportText.h"

#include <QStringDecoder>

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

} // namespace

QString decodeImportText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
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
