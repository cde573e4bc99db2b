#pragma once

#include "builder/grid/GridRows.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace builder {

// The word pairs of the editor as a table: column 0 the mark, column 1 the word,
// column 2 the translation, under the header "Active", "Text", "Translation".
// There is always at least one row. The mark is never edited as text (so that
// nothing but "Yes" and "No" can be typed or pasted there); the operations
// below change it and keep activeCount() in step, as the editor's counter of
// rows marked "Yes" that is saved as showcount.
//
// A cell shows at most ShownCharacters of its text, so that no text, however
// long, holds up the painting; the edit role gives the whole text. A text
// longer than the line editor holds (EditableCharacters) is not edited in
// place, so that no edit cuts it; every command and the save keep it whole.
// An edit through setData() drops NUL characters (see withoutNulCharacters).
class VocabularyGrid : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int MarkColumn = 0;
    static constexpr int TextColumn = 1;
    static constexpr int TranslationColumn = 2;
    static constexpr qsizetype ShownCharacters = 1000;
    static constexpr qsizetype EditableCharacters = 32767;

    // One row of three empty cells and an active count of 0: what the window
    // shows until its first reset or open.
    explicit VocabularyGrid(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const GridRows &rows() const { return m_rows; }
    int wordCount() const { return int(m_rows.size()); }
    int activeCount() const { return m_activeCount; }

    // One row marked "Yes" with empty texts; active count 1.
    void reset();
    // The rows of an open or an import; an empty list resets.
    void replaceRows(GridRows rows);
    void replaceRows(const std::vector<GridRow> &rows);
    // "Yes" becomes "No"; anything else, an empty mark too, becomes "Yes".
    void toggleMark(int row);
    // Appends a row marked "Yes" and answers its index.
    int addRecord();
    // Deletes rows top to bottom; deleting every row leaves one fresh row.
    void deleteRows(int top, int bottom);
    void markAll(Mark mark);
    void swapColumns();
    void setText(int row, int column, const QString &text);

    // One row marked "Yes" with both texts empty and an active count of 1.
    bool holdsOneEmptyActiveRow() const;

Q_SIGNALS:
    // Word count or active count may have changed.
    void countersChanged();

private:
    GridRows m_rows;
    int m_activeCount = 0;
};

} // namespace builder
