/*
 * Calls one callback whenever logind sends PrepareForSleep on the system bus. onSystemBus returns
 * a watcher only when a system bus seems present and the connection succeeded; otherwise the
 * caller gets null and no sleep requests. The signal's flag is ignored, so both suspend and resume
 * call the callback.
 */
#include "screensaver/run/SystemCloseRequests.h"

#include <QFileInfo>

namespace saver {

namespace {

const QString Login1Service = QStringLiteral("org.freedesktop.login1");
const QString Login1Path = QStringLiteral("/org/freedesktop/login1");
const QString Login1Manager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SleepWatcher::SleepWatcher(const QDBusConnection &bus, std::function<void()> onSleepOrWake)
    : m_onSleepOrWake(std::move(onSleepOrWake))
{
    // The D-Bus API names its receivers by slot signature only.
    QDBusConnection connection = bus;
    // False both when the bus is not connected and when the signal could not be hooked.
    m_watching = connection.isConnected()
        && connection.connect(Login1Service, Login1Path, Login1Manager, QStringLiteral("PrepareForSleep"), this,
                              SLOT(PrepareForSleep(bool)));
}

std::unique_ptr<SleepWatcher> SleepWatcher::onSystemBus(std::function<void()> onSleepOrWake)
{
    // Asked first, so that a machine without a system bus gives no warning.
    const bool hasBus = qEnvironmentVariableIsSet("DBUS_SYSTEM_BUS_ADDRESS")
        || QFileInfo::exists(QStringLiteral("/run/dbus/system_bus_socket"))
        || QFileInfo::exists(QStringLiteral("/var/run/dbus/system_bus_socket"));
    if (!hasBus)
        return nullptr;
    auto watcher = std::make_unique<SleepWatcher>(QDBusConnection::systemBus(), std::move(onSleepOrWake));
    if (!watcher->isWatching())
        return nullptr;
    return watcher;
}

// The flag (going to sleep or waking) is dropped: either one asks the saver to close.
void SleepWatcher::PrepareForSleep(bool)
{
    m_onSleepOrWake();
}

} // namespace saver
