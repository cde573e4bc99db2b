/*
 * Opens, reads and classifies paths so that only regular files are ever read or written.
 * openRegularFile opens without blocking and with O_TRUNC held back, checks the type on the
 * descriptor, and only then truncates and makes the descriptor blocking again; the QFile overload
 * and readRegularFile build on it. readRegularFile reads in 64 KiB chunks up to a caller's bound.
 * readSettingsFile applies SettingsFileBound and reports each oversized path once on standard
 * error, guarding its record of reported paths with a static mutex.
 */
#include "platform/RegularFile.h"

#include <QFile>

#include <QMutex>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Empty for a regular file; otherwise a reason worded like a system error, shown in place of
// errno's text.
QString kindReason(mode_t mode)
{
    if (S_ISREG(mode))
        return QString();
    if (S_ISDIR(mode))
        return QStringLiteral("Is a folder, not a regular file");
    if (S_ISFIFO(mode))
        return QStringLiteral("Is a named pipe, not a regular file");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("Is a device, not a regular file");
    return QStringLiteral("Is not a regular file");
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Example: WriteOnly alone gives O_WRONLY|O_CREAT|O_TRUNC; ReadWrite gives O_RDWR|O_CREAT with no
// truncation; WriteOnly|Append gives O_WRONLY|O_CREAT|O_APPEND.
int openFlags(QIODevice::OpenMode mode)
{
    const bool reads = mode.testFlag(QIODevice::ReadOnly);
    const bool writes = mode.testFlag(QIODevice::WriteOnly);
    int flags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    if (writes && !mode.testFlag(QIODevice::ExistingOnly))
        flags |= O_CREAT;
    if (writes && mode.testFlag(QIODevice::NewOnly))
        flags |= O_EXCL;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    // QFile empties a file opened only for writing, unless it appends or is new.
    const bool truncates = mode.testFlag(QIODevice::Truncate)
        || (writes && !reads && !mode.testFlag(QIODevice::Append) && !mode.testFlag(QIODevice::NewOnly));
    if (truncates)
        flags |= O_TRUNC;
    return flags;
}

} // namespace

PathKind pathKind(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return errno == ENOENT ? PathKind::Missing : PathKind::Other;
    return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

QString notRegularReason(const QString &path)
{
    struct stat status;
    // A path that cannot be stat'ed gives the empty text, so callers fall back to errno's text.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    return kindReason(status.st_mode);
}

int openRegularFile(const QString &path, int flags, QString *error)
{
    const QByteArray name = QFile::encodeName(path);
    const bool truncate = (flags & O_TRUNC) != 0;
    // O_TRUNC is held back because the open would empty whatever it opened before its type is
    // known; O_NONBLOCK keeps the open of a FIFO from waiting for its other end.
    const int fd = ::open(name.constData(), (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // Kept because the stat in notRegularReason may overwrite errno.
        const int openError = errno;
        // A FIFO without a reader refuses a non-blocking writer (ENXIO), a
        // folder any writer: say what the name is rather than the errno.
        const QString reason = notRegularReason(path);
        setError(error, reason.isEmpty() ? qt_error_string(openError) : reason);
        return -1;
    }
    struct stat status;
    QString refused;
    if (::fstat(fd, &status) != 0)
        refused = qt_error_string(errno);
    else
        refused = kindReason(status.st_mode);
    // Each step runs only while no reason has been found, so the first failure is the one
    // reported.
    if (refused.isEmpty() && truncate && ::ftruncate(fd, 0) != 0)
        refused = qt_error_string(errno);
    const int statusFlags = refused.isEmpty() ? ::fcntl(fd, F_GETFL) : -1;
    // O_NONBLOCK was needed only for the open; clearing it makes later reads and writes wait as
    // usual.
    if (refused.isEmpty() && (statusFlags < 0 || ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0))
        refused = qt_error_string(errno);
    if (!refused.isEmpty()) {
        ::close(fd);
        setError(error, refused);
        return -1;
    }
    return fd;
}

bool openRegularFile(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    const int fd = openRegularFile(file.fileName(), openFlags(mode), error);
    if (fd < 0)
        return false;
    // Truncate, NewOnly and ExistingOnly were already carried out by the open flags, so they are
    // dropped before QFile opens the descriptor.
    const QIODevice::OpenMode kept = mode & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly);
    if (!file.open(fd, kept, QFileDevice::AutoCloseHandle)) {
        setError(error, file.errorString());
        ::close(fd);
        return false;
    }
    return true;
}

WholeFile readRegularFile(const QString &path, qint64 maxBytes)
{
    WholeFile result;
    const int fd = openRegularFile(path, O_RDONLY, &result.error);
    if (fd < 0)
        return result;
    struct stat status;
    // If fstat fails the size counts as 0 and the loop still reads to the end.
    const qint64 size = ::fstat(fd, &status) == 0 ? qint64(status.st_size) : 0;
    if (size > maxBytes) {
        result.tooLarge = true;
    } else {
        constexpr qint64 Chunk = 1 << 16;
        result.bytes.reserve(qsizetype(size + Chunk));
        // One chunk past the size: a file that grows while it is read is read
        // to its end, up to the bound.
        for (;;) {
            const qint64 left = maxBytes - qint64(result.bytes.size());
            // Near the bound a read asks for one byte more than is left. Example: with maxBytes
            // 100 and 100 bytes read, left is 0 and room 1; a 100-byte file then reads 0 and ends,
            // a longer one reads 1 and is too large.
            const qint64 room = left < Chunk ? left + 1 : Chunk;
            const qsizetype at = result.bytes.size();
            result.bytes.resize(at + qsizetype(room));
            const ssize_t got = ::read(fd, result.bytes.data() + at, size_t(room));
            // An interrupted read is retried after the unused room is trimmed off.
            if (got < 0 && errno == EINTR) {
                result.bytes.resize(at);
                continue;
            }
            if (got < 0) {
                result.error = qt_error_string(errno);
                result.bytes.resize(at);
                break;
            }
            result.bytes.resize(at + qsizetype(got));
            if (got == 0)
                break;
            // Reached only through the one-byte read past the bound.
            if (qint64(result.bytes.size()) > maxBytes) {
                result.tooLarge = true;
                break;
            }
        }
    }
    ::close(fd);
    // A file over the bound gives no bytes at all, never the part read.
    if (result.tooLarge) {
        result.bytes = QByteArray();
        result.error = QStringLiteral("Is larger than %1 bytes").arg(maxBytes);
    }
    return result;
}

WholeFile readSettingsFile(const QString &path)
{
    WholeFile file = readRegularFile(path, SettingsFileBound);
    if (!file.tooLarge)
        return file;
    // Replaces readRegularFile's reason with one naming the bound in MiB: 16 for
    // SettingsFileBound.
    file.error = QStringLiteral("The file is larger than %1 MiB, more than any settings file holds").arg(SettingsFileBound >> 20);
    // Paths already reported, shared by all threads under the mutex, so each oversized path is
    // printed once per process.
    static QMutex mutex;
    static QSet<QString> said;
    const QMutexLocker lock(&mutex);
    if (!said.contains(path)) {
        said.insert(path);
        std::fprintf(stderr, "%s: %s left alone, its defaults are used: %s\n", program_invocation_short_name,
                     qUtf8Printable(path), qUtf8Printable(file.error));
    }
    return file;
}

} // namespace platform
