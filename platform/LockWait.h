#pragma once

#include <chrono>
#include <cstdint>

// The bound of every wait for another program's lock on a file (a vocabulary
// or a settings file): a write waits at most this long, then fails. A quit
// request (SIGTERM, SIGHUP) that comes during a wait ends the wait at once,
// so that the program can close while the event loop, which serves the
// request, is held up by the wait.
namespace platform {

inline constexpr std::chrono::milliseconds DefaultLockWait{5000};

// Why a write did not land when another program held its file.
inline constexpr char LockHeldReason[] = "another program holds the file";

// DefaultLockWait unless a test set another.
std::chrono::milliseconds lockWaitBound();
void setLockWaitBound(std::chrono::milliseconds bound);

// Counted by the termination signals' handler; safe in a signal handler.
void countQuitRequest();
std::uint32_t quitRequests();

// One wait, from its construction: over at its deadline, or at once when a
// quit request comes after it began. One object may serve several statements
// that share a bound (the writes at a program's end).
class LockWait
{
public:
    explicit LockWait(std::chrono::milliseconds bound = lockWaitBound());

    bool over() const;
    bool cutByQuit() const { return quitRequests() != m_quitsAtStart; }
    std::chrono::milliseconds left() const;

private:
    std::chrono::steady_clock::time_point m_deadline;
    std::uint32_t m_quitsAtStart;
};

} // namespace platform
