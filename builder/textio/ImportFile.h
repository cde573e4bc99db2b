#pragma once

#include <QString>

#include <optional>

namespace builder {

// The most an import reads. The largest word lists are a few megabytes; the
// bound keeps a wrong pick (a disk image, a link to /dev/zero) from filling
// the memory.
inline constexpr qint64 ImportSizeLimit = qint64(256) << 20;

// The text of the file to import, decoded; or none, with the message the user
// is shown in *message: a file that is missing, unreadable, no regular file or
// larger than the bound is refused before anything of it is read.
std::optional<QString> readImportFile(const QString &path, QString *message);

} // namespace builder
