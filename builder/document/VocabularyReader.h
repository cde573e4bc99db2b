#pragma once

#include "builder/document/BackgroundWork.h"
#include "builder/grid/VocabularyGrid.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QString>

#include <functional>
#include <optional>

namespace builder {

// What tells that another program wrote a file: its identity, size and
// modification time as the builder last read or wrote it.
struct FileStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    bool operator==(const FileStamp &) const = default;
};

// None when the path names nothing (or cannot be looked at).
std::optional<FileStamp> fileStamp(const QString &path);

struct LoadedVocabulary
{
    GridRows rows;   // learned rows first, as the query orders them
    store::VocabularyDescription description;   // missing single values read "Not Available"
    std::optional<FileStamp> stamp;   // the file as it was read
};

inline constexpr char NotAvailable[] = "Not Available";
inline constexpr char ReadAllRows[] = "SElECT * FROM DATA Order by Active";

// Reads a vocabulary file whole, read-only (a missing file is not created),
// rows and description in one read transaction, so that no other program's
// write comes between them. None when the file cannot be opened, has no Data
// table or no rows, or a read meets another program's lock or fails
// part-way: a partial read must never stand for the file. With a progress,
// its total is the file's row count and done the rows read so far.
// afterRows runs between the rows and the description (tests hold a lock there).
std::optional<LoadedVocabulary> readVocabulary(const QString &path, WorkProgress *progress = nullptr,
                                               const std::function<void()> &afterRows = {});

} // namespace builder
