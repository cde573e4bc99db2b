#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace builder {

// Column 0 of a row: "Yes" (still to be learned), "No" (learned), or empty
// (the one row of a window whose start-up open failed).
enum class Mark : quint8 { Empty, Yes, No };

// The text without its NUL characters, which no statement of the vocabulary
// file can carry; nothing else changes.
QString withoutNulCharacters(QString text);

// One row as callers hand it over or read it.
struct GridRow
{
    Mark mark = Mark::Yes;
    QString text;
    QString translation;
};

// The rows of the grid kept compact: one record per row in a byte pool (the
// mark, then each text as its UTF-8 length and bytes) and the records' offsets,
// so that 100,000 pairs take little more than their file. An edited row is
// written anew at the end of the pool; the pool is packed again once more than
// half of it is no longer used.
class GridRows
{
public:
    // Room for rows and for textBytes of UTF-8; pages never written stay free.
    void reserve(qsizetype rows, qsizetype textBytes);
    void append(Mark mark, QByteArrayView text, QByteArrayView translation);
    void append(Mark mark, QStringView text, QStringView translation);
    void append(const GridRow &row);

    qsizetype size() const { return qsizetype(m_offsets.size()); }
    bool empty() const { return m_offsets.empty(); }
    Mark mark(qsizetype row) const;
    QByteArrayView textUtf8(qsizetype row) const;
    QByteArrayView translationUtf8(qsizetype row) const;
    QString text(qsizetype row) const { return QString::fromUtf8(textUtf8(row)); }
    QString translation(qsizetype row) const { return QString::fromUtf8(translationUtf8(row)); }
    GridRow row(qsizetype row) const;

    void setMark(qsizetype row, Mark mark);
    void setText(qsizetype row, const QString &text);
    void setTranslation(qsizetype row, const QString &translation);
    void swapTexts(qsizetype row);
    // Removes rows [first, last].
    void erase(qsizetype first, qsizetype last);

private:
    QByteArrayView field(qsizetype row, int index) const;
    qsizetype recordSize(quint32 offset) const;
    quint32 appendRecord(Mark mark, QByteArrayView text, QByteArrayView translation);
    // Writes the row anew with one text changed (or both swapped).
    void rewrite(qsizetype row, const QByteArray *text, const QByteArray *translation, bool swapped);
    void packIfWasteful();

    std::vector<quint32> m_offsets;
    QByteArray m_pool;
    qsizetype m_unused = 0;
};

} // namespace builder
