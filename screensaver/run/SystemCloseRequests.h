#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <memory>

// What asks the saver to close from outside its window besides SIGTERM and
// SIGHUP (platform/TerminationSignals.h): the system going to sleep or waking.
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

} // namespace saver
