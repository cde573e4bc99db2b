/*
 * Takes an exclusive, non-blocking flock on a per-user file in the runtime folder and holds it
 * through the open descriptor for the object's lifetime. A lock held elsewhere gives
 * AlreadyRunning, a failed lock Unavailable, and a failed open leaves the default Unavailable.
 */
#include "platform/SingleInstance.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstanceLock::SingleInstanceLock(const QString &name)
{
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty or relative XDG_RUNTIME_DIR falls back to /tmp.
    if (!folder.startsWith(u'/'))
        folder = QStringLiteral("/tmp");
    m_path = QStringLiteral("%1/%2-%3.lock").arg(folder, name).arg(::getuid());

    // Close-on-exec, so that programs we start never inherit the lock.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Acquired;
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::AlreadyRunning : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);   // the lock goes with the descriptor
}

} // namespace platform
