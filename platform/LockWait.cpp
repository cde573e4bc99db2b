/*
 * Keeps the process-wide wait bound and quit count in atomics. Each LockWait captures a deadline
 * and the quit count when it is built, and is over once the deadline passes or the count has moved
 * since then.
 */
#include "platform/LockWait.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<std::int64_t> boundMs{DefaultLockWait.count()};
std::atomic<std::uint32_t> quitCount{0};
// The count is raised from a signal handler, where only lock-free atomics may be touched.
static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "counted from a signal handler");

} // namespace

std::chrono::milliseconds lockWaitBound()
{
    return std::chrono::milliseconds(boundMs.load());
}

void setLockWaitBound(std::chrono::milliseconds bound)
{
    boundMs.store(bound.count());
}

void countQuitRequest()
{
    quitCount.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t quitRequests()
{
    return quitCount.load(std::memory_order_relaxed);
}

LockWait::LockWait(std::chrono::milliseconds bound)
    : m_deadline(std::chrono::steady_clock::now() + bound)
    , m_quitsAtStart(quitRequests())
{
}

bool LockWait::over() const
{
    return cutByQuit() || std::chrono::steady_clock::now() >= m_deadline;
}

std::chrono::milliseconds LockWait::left() const
{
    if (cutByQuit())
        return std::chrono::milliseconds(0);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_deadline - std::chrono::steady_clock::now());
    // A deadline already past gives a negative difference, which is clamped to zero so that
    // callers never get a negative time.
    return std::max(left, std::chrono::milliseconds(0));
}

} // namespace platform
