#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// SIGTERM, SIGHUP and SIGINT (Ctrl+C in a terminal), turned into a call on the event loop: the handler only
// counts the request (which ends a lock wait, LockWait.h) and writes a byte
// into a pipe, which a socket notifier reads. The handlers found
// before are put back when it is destroyed. One per process.
namespace platform {

class TerminationSignals
{
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readPipe();

    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
