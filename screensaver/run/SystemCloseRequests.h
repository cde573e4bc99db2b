#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>

// What asks the saver to close from outside its window: the system going to
// sleep or waking, and SIGTERM or SIGHUP.
namespace saver {

// logind's PrepareForSleep signal, sent before a suspend and after the resume.
class SleepWatcher : public QObject
{
    Q_OBJECT
public:
    // Watches the bus for the signal; false from isWatching() when the bus is
    // not connected.
    SleepWatcher(const QDBusConnection &bus, std::function<void()> onSleepOrWake);

    // The system bus, when the machine has one; otherwise no watcher.
    static std::unique_ptr<SleepWatcher> onSystemBus(std::function<void()> onSleepOrWake);

    bool isWatching() const { return m_watching; }

private Q_SLOTS:
    void PrepareForSleep(bool start);

private:
    std::function<void()> m_onSleepOrWake;
    bool m_watching = false;
};

// SIGTERM and SIGHUP, turned into a call on the event loop: the handler only
// writes a byte into a pipe, which a socket notifier reads. One per process.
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

} // namespace saver
