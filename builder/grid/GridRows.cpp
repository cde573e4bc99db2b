/*
 * Keeps each row as one record appended to a byte pool, with m_offsets holding where each record
 * starts. Readers decode the length prefixes from that offset and hand out views into the pool,
 * which may move on the next append or pack. Except for its mark byte, a record is never changed
 * in place: rewrite appends a new one and adds the old one's size to m_unused, and packIfWasteful
 * later copies the live records into a fresh pool and updates every offset.
 */
#include "builder/grid/GridRows.h"

#include <QStringEncoder>

namespace builder {

namespace {

// Seven bits per byte, lowest first, with the high bit set on every byte but the last: 300 gives
// 0xAC then 0x02, and 0 still takes one byte.
void appendLength(QByteArray &out, quint32 length)
{
    do {
        const char low = char(length & 0x7F);
        length >>= 7;
        out.append(length ? char(low | 0x80) : low);
    } while (length);
}

// Leaves p just past the last length byte, where the field's own bytes begin.
quint32 readLength(const char *&p)
{
    quint32 length = 0;
    int shift = 0;
    uchar byte;
    do {
        byte = uchar(*p++);
        length |= quint32(byte & 0x7F) << shift;
        shift += 7;
    } while (byte & 0x80);
    return length;
}

QByteArray utf8(QStringView text)
{
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // requiredSpace is an upper bound, so the buffer is cut to the bytes appendToBuffer wrote.
    QByteArray out(encoder.requiredSpace(text.size()), Qt::Uninitialized);
    out.truncate(encoder.appendToBuffer(out.data(), text) - out.constData());
    return out;
}

} // namespace

QString withoutNulCharacters(QString text)
{
    text.remove(QChar(u'\0'));
    return text;
}

void GridRows::reserve(qsizetype rows, qsizetype textBytes)
{
    m_offsets.reserve(size_t(rows));
    // Three bytes per row on top of the text: the mark and one length byte per field, which covers
    // fields under 128 bytes.
    m_pool.reserve(textBytes + rows * 3);
}

quint32 GridRows::appendRecord(Mark mark, QByteArrayView text, QByteArrayView translation)
{
    const quint32 offset = quint32(m_pool.size());
    m_pool.append(char(mark));
    appendLength(m_pool, quint32(text.size()));
    m_pool.append(text);
    appendLength(m_pool, quint32(translation.size()));
    m_pool.append(translation);
    return offset;
}

void GridRows::append(Mark mark, QByteArrayView text, QByteArrayView translation)
{
    m_offsets.push_back(appendRecord(mark, text, translation));
}

void GridRows::append(Mark mark, QStringView text, QStringView translation)
{
    append(mark, QByteArrayView(utf8(text)), QByteArrayView(utf8(translation)));
}

void GridRows::append(const GridRow &row)
{
    append(row.mark, QStringView(row.text), QStringView(row.translation));
}

QByteArrayView GridRows::field(qsizetype row, int index) const
{
    // The 1 skips the mark; for the translation the text's bytes are stepped over first.
    const char *p = m_pool.constData() + m_offsets[size_t(row)] + 1;
    quint32 length = readLength(p);
    if (index == 1) {
        p += length;
        length = readLength(p);
    }
    return QByteArrayView(p, length);
}

QByteArrayView GridRows::textUtf8(qsizetype row) const
{
    return field(row, 0);
}

QByteArrayView GridRows::translationUtf8(qsizetype row) const
{
    return field(row, 1);
}

Mark GridRows::mark(qsizetype row) const
{
    return Mark(m_pool.at(m_offsets[size_t(row)]));
}

void GridRows::setMark(qsizetype row, Mark mark)
{
    m_pool[m_offsets[size_t(row)]] = char(mark);
}

GridRow GridRows::row(qsizetype row) const
{
    return GridRow{mark(row), text(row), translation(row)};
}

qsizetype GridRows::recordSize(quint32 offset) const
{
    const char *start = m_pool.constData() + offset;
    const char *p = start + 1;
    // A record with texts of 3 and 200 bytes spans 1 + 1 + 3 + 2 + 200 = 207 bytes, since 200
    // needs two length bytes.
    p += readLength(p);
    p += readLength(p);
    return p - start;
}

void GridRows::rewrite(qsizetype row, const QByteArray *text, const QByteArray *translation, bool swapped)
{
    // Copies first: the pool may move while the new record is appended.
    const QByteArray oldText = textUtf8(row).toByteArray();
    const QByteArray oldTranslation = translationUtf8(row).toByteArray();
    const Mark oldMark = mark(row);
    quint32 &offset = m_offsets[size_t(row)];
    m_unused += recordSize(offset);
    // With swapped both pointers are ignored; otherwise a null pointer keeps that field's old
    // bytes.
    const QByteArray &first = swapped ? oldTranslation : text ? *text : oldText;
    const QByteArray &second = swapped ? oldText : translation ? *translation : oldTranslation;
    offset = appendRecord(oldMark, first, second);
    packIfWasteful();
}

void GridRows::setText(qsizetype row, const QString &text)
{
    const QByteArray bytes = utf8(text);
    rewrite(row, &bytes, nullptr, false);
}

void GridRows::setTranslation(qsizetype row, const QString &translation)
{
    const QByteArray bytes = utf8(translation);
    rewrite(row, nullptr, &bytes, false);
}

void GridRows::swapTexts(qsizetype row)
{
    rewrite(row, nullptr, nullptr, true);
}

void GridRows::erase(qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i <= last; ++i)
        m_unused += recordSize(m_offsets[size_t(i)]);
    m_offsets.erase(m_offsets.begin() + first, m_offsets.begin() + last + 1);
    packIfWasteful();
}

void GridRows::packIfWasteful()
{
    // Packing needs at least 64 KiB unused and at least half the pool: 70 KiB unused packs a 120
    // KiB pool but not a 200 KiB one.
    if (m_unused < 64 * 1024 || m_unused * 2 < m_pool.size())
        return;
    QByteArray pool;
    pool.reserve(m_pool.size() - m_unused);
    for (quint32 &offset : m_offsets) {
        const qsizetype size = recordSize(offset);
        const quint32 at = quint32(pool.size());
        pool.append(m_pool.constData() + offset, size);
        offset = at;
    }
    m_pool = std::move(pool);
    m_unused = 0;
}

} // namespace builder
