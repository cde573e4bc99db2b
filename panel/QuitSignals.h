#pragma once

#include <QSocketNotifier>

#include <functional>
#include <memory>

// SIGTERM and SIGHUP, turned into a call on the event loop: the handler only
// writes a byte into a pipe, which a socket notifier reads. One per process.
class QuitSignals
{
public:
    explicit QuitSignals(std::function<void()> onSignal);
    ~QuitSignals();
    QuitSignals(const QuitSignals &) = delete;
    QuitSignals &operator=(const QuitSignals &) = delete;

private:
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
