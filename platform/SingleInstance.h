#pragma once

#include <QString>

// A named semaphore used only for "is another copy running": an exclusive flock
// on ${XDG_RUNTIME_DIR:-/tmp}/<name>-<uid>.lock, held until the object is
// destroyed or the process ends (also by a crash, so a dead copy never blocks
// the next start).
namespace platform {

class SingleInstanceLock
{
public:
    enum class State { Acquired, AlreadyRunning, Unavailable };

    explicit SingleInstanceLock(const QString &name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock &) = delete;
    SingleInstanceLock &operator=(const SingleInstanceLock &) = delete;

    // Unavailable: the lock file could not be made; callers run unguarded.
    State state() const { return m_state; }
    bool alreadyRunning() const { return m_state == State::AlreadyRunning; }
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace platform
