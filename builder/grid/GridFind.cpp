/*
 * Searches one column of the grid for a case-insensitive substring, row by row from just after or
 * just before currentRow, and stops at either end of the table.
 */
#include "builder/grid/GridFind.h"

#include <algorithm>

namespace builder {

int findRow(const VocabularyGrid &grid, const QString &needle, int column, int currentRow, FindDirection direction)
{
    if (needle.isEmpty())
        return -1;
    const GridRows &rows = grid.rows();
    const auto cell = [&](int row) {
        return column == VocabularyGrid::TranslationColumn ? rows.translation(row) : rows.text(row);
    };
    if (direction == FindDirection::Next) {
        // max lets a currentRow of -1 start the search at row 0.
        for (int row = std::max(currentRow + 1, 0); row < grid.wordCount(); ++row) {
            if (cell(row).contains(needle, Qt::CaseInsensitive))
                return row;
        }
    } else {
        for (int row = std::min(currentRow, grid.wordCount()) - 1; row >= 0; --row) {
            if (cell(row).contains(needle, Qt::CaseInsensitive))
                return row;
        }
    }
    return -1;
}

} // namespace builder
