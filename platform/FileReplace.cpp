#include "platform/FileReplace.h"

#include "platform/RegularFile.h"
#include "platform/SystemInfo.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <climits>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileWriteResult failure(int error)
{
    return FileWriteResult{writeErrorText(error), error};
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

// The name a write through the path reaches: links followed to the file (or
// the missing name) they point at, so that a link the user made stays a link.
bool followLinks(QByteArray &path, int &error)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat status;
        if (::lstat(path.constData(), &status) != 0) {
            if (errno == ENOENT)
                return true;
            error = errno;
            return false;
        }
        if (!S_ISLNK(status.st_mode))
            return true;
        QByteArray target(qsizetype(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        target.truncate(qsizetype(length));
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    error = ELOOP;
    return false;
}

bool writeAll(int fd, const QByteArray &content, int &error)
{
    const char *data = content.constData();
    size_t left = size_t(content.size());
    while (left > 0) {
        const ssize_t wrote = ::write(fd, data, left);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (wrote == 0) {
            error = ENOSPC;
            return false;
        }
        data += wrote;
        left -= size_t(wrote);
    }
    return true;
}

// A new file beside the target, made by open() so that the umask applies to
// it as to any file the program creates (reading the umask would set it,
// which races with other threads).
int createTemporary(const QByteArray &target, QByteArray &temp, int &error)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray stem = folderOf(target) + "/." + target.mid(slash + 1) + '.';
    for (int tries = 0; tries < 100; ++tries) {
        temp = stem + QByteArray::number(QRandomGenerator::global()->generate64() & 0xffffffffffULL, 36);
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) {
            error = errno;
            return fd;
        }
    }
    error = EEXIST;
    return -1;
}

// Over the target, or (CreateOnly) only where no name stands yet.
bool putInPlace(const QByteArray &temp, const QByteArray &target, ReplaceMode mode, int &error)
{
    if (mode == ReplaceMode::ReplaceOrCreate) {
        if (::rename(temp.constData(), target.constData()) == 0)
            return true;
        error = errno;
        return false;
    }
    if (::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS) {
        error = errno;
        return false;
    }
    // A file system without the flag: a hard link fails on an existing name.
    if (::link(temp.constData(), target.constData()) != 0) {
        error = errno;
        return false;
    }
    ::unlink(temp.constData());
    return true;
}

} // namespace

bool FileWriteResult::refusedByFileSystem() const
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
    case EROFS:
    case EACCES:
        return true;
    default:
        return false;
    }
}

QString writeErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QStringLiteral("There is not enough space on the disk");
    default:
        return systemErrorText(error);
    }
}

void ignoreFileSizeSignal()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

FileWriteResult replaceFile(const QString &path, const QByteArray &content, ReplaceMode mode, int newFileMode)
{
    ignoreFileSizeSignal();
    QByteArray target = QFile::encodeName(path);
    int error = 0;
    if (mode == ReplaceMode::ReplaceOrCreate && !followLinks(target, error))
        return failure(error);

    int fileMode = newFileMode;
    struct stat status;
    const bool exists = ::lstat(target.constData(), &status) == 0;
    if (exists && mode == ReplaceMode::CreateOnly)
        return failure(EEXIST);
    if (exists) {
        // What stands in the file's place is the user's: a folder, FIFO or
        // device is not replaced, nor a file the owner made read-only (root
        // could rename over it).
        if (!S_ISREG(status.st_mode))
            return {notRegularReason(QFile::decodeName(target)), 0};
        if ((status.st_mode & S_IWUSR) == 0)
            return {systemErrorText(EACCES), 0};
        fileMode = int(status.st_mode & 07777);
    }

    QByteArray temp;
    const int fd = createTemporary(target, temp, error);
    if (fd < 0)
        return failure(error);
    bool written = writeAll(fd, content, error);
    if (written && fileMode >= 0 && ::fchmod(fd, mode_t(fileMode)) != 0) {
        error = errno;
        written = false;
    }
    if (written && exists && ::geteuid() == 0)
        (void)::fchown(fd, status.st_uid, status.st_gid);   // root writes a user's file as the user's
    if (written && ::fsync(fd) != 0) {
        error = errno;
        written = false;
    }
    // close() reports what a file system (NFS, say) kept back until then.
    if (::close(fd) != 0 && written) {
        error = errno;
        written = false;
    }
    if (!written || !putInPlace(temp, target, mode, error)) {
        ::unlink(temp.constData());
        return failure(error);
    }
    // The rename itself is made lasting; the file is whole either way, so a
    // folder that cannot be synced does not fail the write.
    const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

} // namespace platform
