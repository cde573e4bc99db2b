#include "builder/grid/VocabularyGrid.h"

#include <algorithm>

namespace builder {

namespace {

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

} // namespace

VocabularyGrid::VocabularyGrid(QObject *parent)
    : QAbstractTableModel(parent)
    , m_rows{GridRow{Mark::Empty, {}, {}}}
{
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
    const GridRow &row = m_rows[size_t(index.row())];
    switch (index.column()) {
    case MarkColumn:
        return markText(row.mark);
    case TextColumn:
        return row.text;
    case TranslationColumn:
        return row.translation;
    }
    return QVariant();
}

bool VocabularyGrid::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() == MarkColumn)
        return false;
    setText(index.row(), index.column(), value.toString());
    return true;
}

Qt::ItemFlags VocabularyGrid::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return index.column() == MarkColumn ? flags : flags | Qt::ItemIsEditable;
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
    replaceRows({});
}

void VocabularyGrid::replaceRows(std::vector<GridRow> rows)
{
    if (rows.empty())
        rows.push_back(GridRow{});
    beginResetModel();
    m_rows = std::move(rows);
    m_activeCount = int(std::count_if(m_rows.begin(), m_rows.end(),
                                      [](const GridRow &row) { return row.mark == Mark::Yes; }));
    endResetModel();
    Q_EMIT countersChanged();
}

void VocabularyGrid::toggleMark(int row)
{
    if (row < 0 || row >= wordCount())
        return;
    Mark &mark = m_rows[size_t(row)].mark;
    if (mark == Mark::Yes) {
        mark = Mark::No;
        --m_activeCount;
    } else {
        mark = Mark::Yes;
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
    m_rows.push_back(GridRow{});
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
    const auto first = m_rows.begin() + top;
    const auto last = m_rows.begin() + bottom + 1;
    const int yes = int(std::count_if(first, last, [](const GridRow &row) { return row.mark == Mark::Yes; }));
    beginRemoveRows(QModelIndex(), top, bottom);
    m_rows.erase(first, last);
    m_activeCount -= yes;
    endRemoveRows();
    if (m_rows.empty()) {
        addRecord();
        return;
    }
    Q_EMIT countersChanged();
}

void VocabularyGrid::markAll(Mark mark)
{
    for (GridRow &row : m_rows)
        row.mark = mark;
    m_activeCount = mark == Mark::Yes ? wordCount() : 0;
    Q_EMIT dataChanged(index(0, MarkColumn), index(wordCount() - 1, MarkColumn));
    Q_EMIT countersChanged();
}

void VocabularyGrid::swapColumns()
{
    for (GridRow &row : m_rows)
        row.text.swap(row.translation);
    Q_EMIT dataChanged(index(0, TextColumn), index(wordCount() - 1, TranslationColumn));
}

void VocabularyGrid::setText(int row, int column, const QString &text)
{
    if (row < 0 || row >= wordCount() || (column != TextColumn && column != TranslationColumn))
        return;
    GridRow &r = m_rows[size_t(row)];
    (column == TextColumn ? r.text : r.translation) = text;
    const QModelIndex cell = index(row, column);
    Q_EMIT dataChanged(cell, cell);
}

bool VocabularyGrid::holdsOneEmptyActiveRow() const
{
    return m_rows.size() == 1 && m_activeCount == 1 && m_rows.front().text.isEmpty()
        && m_rows.front().translation.isEmpty();
}

} // namespace builder
