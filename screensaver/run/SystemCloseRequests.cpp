#include "screensaver/run/SystemCloseRequests.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace saver {

namespace {

const QString Login1Service = QStringLiteral("org.freedesktop.login1");
const QString Login1Path = QStringLiteral("/org/freedesktop/login1");
const QString Login1Manager = QStringLiteral("org.freedesktop.login1.Manager");

int signalPipe[2] = {-1, -1};
struct sigaction previousTerm;
struct sigaction previousHangUp;

void onTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SleepWatcher::SleepWatcher(const QDBusConnection &bus, std::function<void()> onSleepOrWake)
    : m_onSleepOrWake(std::move(onSleepOrWake))
{
    // The D-Bus API names its receivers by slot signature only.
    QDBusConnection connection = bus;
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

void SleepWatcher::PrepareForSleep(bool)
{
    m_onSleepOrWake();
}

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal))
{
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readPipe(); });

    struct sigaction action = {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm);
    ::sigaction(SIGHUP, &action, &previousHangUp);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGHUP, &previousHangUp, nullptr);
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readPipe()
{
    char bytes[16];
    bool signalled = false;
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
        signalled = true;
    if (signalled)
        m_onSignal();
}

} // namespace saver
