#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <limits>

class QFile;

// Only regular files are read or written (a link to one counts). Opened by its
// name, a FIFO blocks its reader in the kernel until a writer comes, and a
// device such as /dev/zero never ends; a folder, socket, FIFO or device where a
// file is expected is refused at once instead.
namespace platform {

enum class PathKind { Missing, RegularFile, Other };

// What the path names, links followed. stat() never opens the file, so it
// cannot block; it serves libraries that open by name (SQLite) and checks made
// before a question is asked. Reading or writing goes through the opens below.
PathKind pathKind(const QString &path);

// Why the path is not a regular file, in the words of a system error
// ("Is a named pipe, not a regular file"); empty when it is one or is missing.
QString notRegularReason(const QString &path);

// Opens the path as a regular file without ever waiting on it: the open itself
// cannot block (O_NONBLOCK), and the type is taken from the open descriptor,
// so a name swapped for a FIFO after a check is still refused. `flags` are
// open(2)'s; O_TRUNC empties the file only once it is known to be regular.
// Answers the descriptor (blocking again, close-on-exec) or -1 with the
// reason in *error.
int openRegularFile(const QString &path, int flags, QString *error = nullptr);

// The same for a QFile named by the path, which then reads or writes the
// checked descriptor and closes it; opened so, it no longer tells its name
// (Qt keeps none for a descriptor). Write modes create a missing file.
bool openRegularFile(QFile &file, QIODevice::OpenMode mode, QString *error = nullptr);

struct WholeFile
{
    QByteArray bytes;
    QString error;           // empty when read
    bool tooLarge = false;   // more than the bound the caller gave

    bool ok() const { return error.isEmpty(); }
};

// The bound of every settings file's read (the INI files, the registry file,
// the autostart entries): far above any real one, so that a huge or sparse
// file is left alone at once instead of read into memory.
inline constexpr qint64 SettingsFileBound = qint64(16) << 20;

// Reads a regular file whole, refusing one larger than maxBytes before it is
// read (and one that grows past it while being read).
WholeFile readRegularFile(const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());

// A settings file read within SettingsFileBound. One over the bound reads as
// missing (the caller goes on with its defaults) and the program says once,
// on standard error, which file it left alone and why.
WholeFile readSettingsFile(const QString &path);

} // namespace platform
