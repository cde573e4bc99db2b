#include "tests/support/RefusedWrites.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace refused {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

constexpr char Filler[] = "/.filler";

} // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    ::getrlimit(RLIMIT_FSIZE, &m_saved);
    m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = m_saved;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    std::signal(SIGXFSZ, m_savedHandler);
}

FullFileSystem::FullFileSystem(const QString &folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    m_mounted = ::geteuid() == 0 && ::mount("tmpfs", native(folder).constData(), "tmpfs", 0, "size=1m") == 0;
}

FullFileSystem::~FullFileSystem()
{
    if (m_mounted)
        ::umount2(native(m_folder).constData(), MNT_DETACH);
}

void FullFileSystem::fill()
{
    const int fd = ::open(native(m_folder + QLatin1String(Filler)).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // Large pieces, then single bytes for what a page leaves.
    static const QByteArray block(64 * 1024, 'x');
    for (size_t piece : {size_t(block.size()), size_t(4096), size_t(1)}) {
        while (::write(fd, block.constData(), piece) > 0) {
        }
    }
    ::close(fd);
}

void FullFileSystem::makeRoom()
{
    ::unlink(native(m_folder + QLatin1String(Filler)).constData());
}

ReadOnlyFolder::ReadOnlyFolder(const QString &folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
    if (::geteuid() == 0)
        m_mounted = ::mount("tmpfs", native(folder).constData(), "tmpfs", 0, "size=4m") == 0;
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_mounted)
        ::umount2(native(m_folder).constData(), MNT_DETACH);
    else if (m_sealed)
        ::chmod(native(m_folder).constData(), 0755);
}

bool ReadOnlyFolder::seal()
{
    if (m_mounted)
        m_sealed = ::mount("tmpfs", native(m_folder).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
    else if (::geteuid() != 0)
        m_sealed = ::chmod(native(m_folder).constData(), 0555) == 0;
    return m_sealed;
}

} // namespace refused
