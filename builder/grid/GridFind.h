#pragma once

#include "builder/grid/VocabularyGrid.h"

#include <QString>

namespace builder {

enum class FindDirection { Next, Previous };

// The row after (or before) currentRow whose cell in column holds needle,
// compared in Unicode without regard to case; -1 when there is none (also
// when currentRow is already the last, or the first, row). An empty needle
// finds nothing. There is no wrap-around.
int findRow(const VocabularyGrid &grid, const QString &needle, int column, int currentRow, FindDirection direction);

} // namespace builder
