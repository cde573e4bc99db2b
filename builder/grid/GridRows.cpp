#include "builder/grid/GridRows.h"

#include <QStringEncoder>

namespace builder {

void GridRows::reserve(qsizetype rows, qsizetype textBytes)
{
    m_rows.reserve(size_t(rows));
    m_pool.reserve(textBytes);
}

GridRows::Place GridRows::store(QByteArrayView bytes)
{
    const Place place{quint32(m_pool.size()), quint32(bytes.size())};
    m_pool.append(bytes);
    return place;
}

GridRows::Place GridRows::store(QStringView text)
{
    // Encoded straight into the pool, without a byte array of its own.
    const qsizetype at = m_pool.size();
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    m_pool.resize(at + encoder.requiredSpace(text.size()));
    char *end = encoder.appendToBuffer(m_pool.data() + at, text);
    m_pool.truncate(end - m_pool.constData());
    return Place{quint32(at), quint32(m_pool.size() - at)};
}

void GridRows::append(Mark mark, QStringView text, QStringView translation)
{
    Row row;
    row.text = store(text);
    row.translation = store(translation);
    row.mark = mark;
    m_rows.push_back(row);
}

void GridRows::append(Mark mark, QByteArrayView text, QByteArrayView translation)
{
    Row row;
    row.text = store(text);
    row.translation = store(translation);
    row.mark = mark;
    m_rows.push_back(row);
}

void GridRows::append(const GridRow &row)
{
    append(row.mark, QStringView(row.text), QStringView(row.translation));
}

QByteArrayView GridRows::textUtf8(qsizetype row) const
{
    const Place &place = m_rows[size_t(row)].text;
    return QByteArrayView(m_pool.constData() + place.at, place.size);
}

QByteArrayView GridRows::translationUtf8(qsizetype row) const
{
    const Place &place = m_rows[size_t(row)].translation;
    return QByteArrayView(m_pool.constData() + place.at, place.size);
}

GridRow GridRows::row(qsizetype row) const
{
    return GridRow{mark(row), text(row), translation(row)};
}

void GridRows::replace(Place &place, const QString &text)
{
    m_unused += place.size;
    place = store(QStringView(text));
    packIfWasteful();
}

void GridRows::setText(qsizetype row, const QString &text)
{
    replace(m_rows[size_t(row)].text, text);
}

void GridRows::setTranslation(qsizetype row, const QString &translation)
{
    replace(m_rows[size_t(row)].translation, translation);
}

void GridRows::swapTexts(qsizetype row)
{
    Row &r = m_rows[size_t(row)];
    std::swap(r.text, r.translation);
}

void GridRows::erase(qsizetype first, qsizetype last)
{
    for (qsizetype i = first; i <= last; ++i)
        m_unused += m_rows[size_t(i)].text.size + m_rows[size_t(i)].translation.size;
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    packIfWasteful();
}

void GridRows::packIfWasteful()
{
    if (m_unused < 64 * 1024 || m_unused * 2 < m_pool.size())
        return;
    QByteArray pool;
    pool.reserve(m_pool.size() - m_unused);
    for (Row &row : m_rows) {
        for (Place *place : {&row.text, &row.translation}) {
            const quint32 at = quint32(pool.size());
            pool.append(m_pool.constData() + place->at, place->size);
            place->at = at;
        }
    }
    m_pool = std::move(pool);
    m_unused = 0;
}

} // namespace builder
