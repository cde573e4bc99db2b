/*
 * Presents a GridRows store as a three-column Qt table model and keeps m_activeCount equal to the
 * number of rows marked Yes. data() decodes a shortened text for display and the full text for
 * editing, and flags() offers in-place editing only for texts the line editor can hold. Commands
 * wrap their changes in the model's reset, insert, remove or dataChanged notifications and emit
 * countersChanged when a count can change; replaceRows and deleteRows put back a row whenever none
 * would remain.
 */
#include "builder/grid/VocabularyGrid.h"

#include <algorithm>

namespace builder {

namespace {

// Mark::Empty leaves the switch and gives an empty string, so the start-up row shows no mark.
QString markText(Mark mark)
{
    switch (mark) {
    case Mark::Yes:
        return QStringLiteral("Yes");
    case Mark::No:
        return QStringLiteral("No");
    case Mark::Empty:
        break;
    }
    return QString();
}

// The first ShownCharacters of the text and an ellipsis, when it is longer;
// only as many bytes are decoded as can hold them (three per UTF-16 unit at most).
QString shownText(QByteArrayView utf8)
{
    constexpr qsizetype Shown = VocabularyGrid::ShownCharacters;
    // A UTF-16 unit takes at most three bytes, so 3 * Shown + 3 bytes hold the first Shown units
    // whole and at least one unit more; a character cut at that byte limit lands past the units
    // kept.
    QString text = QString::fromUtf8(utf8.first(std::min(utf8.size(), 3 * Shown + 3)));
    if (text.size() <= Shown)
        return text;
    // A high surrogate in the last kept place would lose its pair, so the cut moves back one: a
    // pair at units 999 and 1000 leaves 999 units and the ellipsis.
    text.truncate(text.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown);
    return text + QChar(0x2026);
}

bool fitsLineEditor(QByteArrayView utf8)
{
    // A UTF-16 unit takes one to three bytes; only the length in between needs decoding.
    constexpr qsizetype Editable = VocabularyGrid::EditableCharacters;
    if (utf8.size() <= Editable)
        return true;
    // With 32767: up to 32767 bytes always fits, beyond 98301 bytes never does, and only sizes in
    // between are decoded to count units.
    return utf8.size() <= 3 * Editable && QString::fromUtf8(utf8).size() <= Editable;
}

} // namespace

VocabularyGrid::VocabularyGrid(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Marked Empty rather than Yes so that the active count of 0 matches the mark.
    m_rows.append(Mark::Empty, QByteArrayView(), QByteArrayView());
}

int VocabularyGrid::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int VocabularyGrid::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant VocabularyGrid::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    switch (index.column()) {
    case MarkColumn:
        return markText(m_rows.mark(index.row()));
    case TextColumn:
        return role == Qt::DisplayRole ? shownText(m_rows.textUtf8(index.row())) : m_rows.text(index.row());
    case TranslationColumn:
        return role == Qt::DisplayRole ? shownText(m_rows.translationUtf8(index.row()))
                                       : m_rows.translation(index.row());
    }
    return QVariant();
}

bool VocabularyGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == MarkColumn)
        return false;
    setText(index.row(), index.column(), withoutNulCharacters(value.toString()));
    return true;
}

Qt::ItemFlags VocabularyGrid::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case TextColumn:
        return fitsLineEditor(m_rows.textUtf8(index.row())) ? flags | Qt::ItemIsEditable : flags;
    case TranslationColumn:
        return fitsLineEditor(m_rows.translationUtf8(index.row())) ? flags | Qt::ItemIsEditable : flags;
    }
    return flags;
}

QVariant VocabularyGrid::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case MarkColumn:
        return QStringLiteral("Active");
    case TextColumn:
        return QStringLiteral("Text");
    case TranslationColumn:
        return QStringLiteral("Translation");
    }
    return QVariant();
}

void VocabularyGrid::reset()
{
    replaceRows(GridRows());
}

void VocabularyGrid::replaceRows(const std::vector<GridRow> &rows)
{
    GridRows compact;
    for (const GridRow &row : rows)
        compact.append(row);
    replaceRows(std::move(compact));
}

void VocabularyGrid::replaceRows(GridRows rows)
{
    // Unlike the constructor's row, this one is marked Yes, so reset() ends with an active count
    // of 1.
    if (rows.empty())
        rows.append(Mark::Yes, QByteArrayView(), QByteArrayView());
    beginResetModel();
    m_rows = std::move(rows);
    m_activeCount = 0;
    // Counted afresh because the incoming rows bring their own marks.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_activeCount += m_rows.mark(i) == Mark::Yes ? 1 : 0;
    endResetModel();
    Q_EMIT countersChanged();
}

void VocabularyGrid::toggleMark(int row)
{
    if (row < 0 || row >= wordCount())
        return;
    if (m_rows.mark(row) == Mark::Yes) {
        m_rows.setMark(row, Mark::No);
        --m_activeCount;
    } else {
        m_rows.setMark(row, Mark::Yes);
        ++m_activeCount;
    }
    const QModelIndex cell = index(row, MarkColumn);
    Q_EMIT dataChanged(cell, cell);
    Q_EMIT countersChanged();
}

int VocabularyGrid::addRecord()
{
    const int row = wordCount();
    beginInsertRows(QModelIndex(), row, row);
    m_rows.append(Mark::Yes, QByteArrayView(), QByteArrayView());
    ++m_activeCount;
    endInsertRows();
    Q_EMIT countersChanged();
    return row;
}

void VocabularyGrid::deleteRows(int top, int bottom)
{
    top = std::max(top, 0);
    bottom = std::min(bottom, wordCount() - 1);
    if (top > bottom)
        return;
    // Yes marks are counted before erase, while those rows can still be read.
    int yes = 0;
    for (int row = top; row <= bottom; ++row)
        yes += m_rows.mark(row) == Mark::Yes ? 1 : 0;
    beginRemoveRows(QModelIndex(), top, bottom);
    m_rows.erase(top, bottom);
    m_activeCount -= yes;
    endRemoveRows();
    // addRecord restores one Yes row and emits countersChanged itself, hence the early return.
    if (m_rows.empty()) {
        addRecord();
        return;
    }
    Q_EMIT countersChanged();
}

void VocabularyGrid::markAll(Mark mark)
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        m_rows.setMark(row, mark);
    // Every row now holds the same mark, so the count is set outright; Mark::Empty also gives 0.
    m_activeCount = mark == Mark::Yes ? wordCount() : 0;
    Q_EMIT dataChanged(index(0, MarkColumn), index(wordCount() - 1, MarkColumn));
    Q_EMIT countersChanged();
}

void VocabularyGrid::swapColumns()
{
    for (qsizetype row = 0; row < m_rows.size(); ++row)
        m_rows.swapTexts(row);
    // No countersChanged: marks stay where they were and only texts move.
    Q_EMIT dataChanged(index(0, TextColumn), index(wordCount() - 1, TranslationColumn));
}

void VocabularyGrid::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= wordCount() || (column != TextColumn && column != TranslationColumn))
        return;
    if (column == TextColumn)
        m_rows.setText(row, text);
    else
        m_rows.setTranslation(row, text);
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell);
}

bool VocabularyGrid::holdsOneEmptyActiveRow() const
{
    return m_rows.size() == 1 && m_activeCount == 1 && m_rows.textUtf8(0).isEmpty()
        && m_rows.translationUtf8(0).isEmpty();
}

} // namespace builder
