#pragma once

#include <QByteArray>
#include <QString>

// The one way every file of the system is written: the whole new content goes
// into a temporary file beside the target, every write, the fsync and the
// close are checked, and only then is it renamed over the target (and the
// folder synced). A full disk, a file-size limit or an I/O error therefore
// never leaves a part of a file: the target is the old one byte for byte or
// the new one whole. A commit that does not check its last flush would rename
// an empty file over the old one when the disk is full.
namespace platform {

struct FileWriteResult
{
    QString error;        // the system's reason, in words for the user; empty when written
    int systemError = 0;  // errno of the step that failed; 0 for a refusal of our own

    bool ok() const { return error.isEmpty(); }
    // The file system refused the bytes (full, over a limit, an I/O error, a
    // read-only folder): the same write may land later.
    bool refusedByFileSystem() const;
};

enum class ReplaceMode {
    ReplaceOrCreate,
    // An existing name (a file, a link, anything) is left as it is and the
    // write fails: for copies that must never replace the user's file.
    CreateOnly,
};

// A link is followed: the file it names is replaced and the link stays. An
// existing target keeps its permission bits; a new one gets those of a file
// the program creates (0666 less the umask), or `newFileMode` when given. An
// existing target the owner may not write, or one that is no regular file,
// is refused. On failure the temporary file is gone and the target untouched.
FileWriteResult replaceFile(const QString &path, const QByteArray &content,
                            ReplaceMode mode = ReplaceMode::ReplaceOrCreate, int newFileMode = -1);

// The reason for an errno, as the programs say it: a full disk, a quota or a
// file-size limit is "There is not enough space on the disk"; anything else
// the system's own text.
QString writeErrorText(int error);

// A process under a file-size limit is killed by SIGXFSZ at a write past it,
// before it could keep or say anything; ignored, the write fails with EFBIG
// instead. Idempotent; the writer calls it itself.
void ignoreFileSizeSignal();

} // namespace platform
