#pragma once

#include "builder/grid/GridRows.h"

#include <QByteArray>
#include <QString>


namespace builder {

inline constexpr char ExportSeparator[] = " === ";

// The export's bytes: UTF-16 LE with its byte-order mark, one line per row,
// word, " === ", translation, CR LF (the last line too); a line end inside a
// text is written as a blank.
QByteArray exportBytes(const GridRows &rows);

// Writes the export as the file's whole new content (replaced only once all
// of it is on disk); on failure the system's message is in *error and the
// file is as it was. Anything but a regular file in its place is refused.
bool writeExport(const QString &path, const GridRows &rows, QString *error);

} // namespace builder
