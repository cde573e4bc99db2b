#pragma once

#include "builder/document/BackgroundWork.h"
#include "builder/grid/VocabularyGrid.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QString>

#include <optional>
#include <vector>

namespace builder {

struct LoadedVocabulary
{
    GridRows rows;   // learned rows first, as the query orders them
    store::VocabularyDescription description;   // missing single values read "Not Available"
};

inline constexpr char NotAvailable[] = "Not Available";
inline constexpr char ReadAllRows[] = "SElECT * FROM DATA Order by Active";

// Reads a vocabulary file whole, read-only (a missing file is not created).
// None when the file cannot be opened, has no Data table or no rows, or the
// read fails part-way: a partial read must never stand for the file. With a
// progress, its total is the file's row count and done the rows read so far.
std::optional<LoadedVocabulary> readVocabulary(const QString &path, WorkProgress *progress = nullptr);

} // namespace builder
