#pragma once

#include <QString>

#include <atomic>
#include <functional>

namespace builder {

// How far a long piece of work has come: done of total steps, written by the
// work's thread and read by the window's.
struct WorkProgress
{
    QString label;   // what is being done, as the window shows it ("Saving")
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
};

// Runs work on a thread of its own while the calling thread's event loop
// goes on painting, and returns when the work has ended (an exception it
// threw is thrown again here). Input the user gives meanwhile waits in the
// queue and arrives after the work, so that nothing typed is lost and nothing
// changes what the work reads. Without an application the work runs in place.
void runWithoutFreezing(const std::function<void()> &work);

} // namespace builder
