/*
 * Tests how the saver reacts to close requests from the system. A SleepWatcher, given a connection
 * to a private D-Bus daemon on which a test connection owns logind's well-known name, must ask to
 * close for each PrepareForSleep signal that logind sends and must ignore the same signal from any
 * other sender. With a bus it cannot reach, it must report that it is not watching. runGuarded
 * must end the process with exit code 1 when an exception escapes the handler, and must otherwise
 * return the handler's result. PrivateBus writes a daemon config into a temporary folder, starts
 * dbus-daemon, reads the address it prints, and hands out named connections, which it drops before
 * killing the daemon.
 */
#include "screensaver/run/SaverApplication.h"
#include "screensaver/run/SystemCloseRequests.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace saver;

namespace {

// Runs the event loop in slices of 10 ms until done holds or timeoutMs has passed. It checks
// done() once more at the end, so a condition met during the last slice still counts as success.
bool processEventsUntil(const std::function<bool()> &done, int timeoutMs = 3000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A bus of our own, on which a test connection may own logind's name.
class PrivateBus
{
public:
    // If the config cannot be written, or the daemon does not start or prints nothing within 5 s,
    // address stays empty; each test checks this before it uses the bus.
    PrivateBus()
    {
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // The policy lets every connection send, receive and own any name, so a test connection
        // can register org.freedesktop.login1 on this bus.
        file.write("<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(m_dir.path())
                   + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\"/>"
                     "<allow receive_sender=\"*\"/><allow own=\"*\"/></policy></busconfig>");
        file.close();
        // --nofork keeps the daemon a child QProcess that the destructor can kill, and
        // --print-address=1 writes the listening address to stdout, where the constructor reads it
        // as the first line.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    // The named connections are dropped before the daemon is killed, so none is left in Qt's
    // registry pointing at a dead bus; waitForFinished then reaps the process.
    ~PrivateBus()
    {
        for (const QString &name : m_names)
            QDBusConnection::disconnectFromBus(name);
        m_daemon.kill();
        m_daemon.waitForFinished(5000);
    }

    // Each name is recorded so the destructor can disconnect it.
    QDBusConnection connect(const QString &name)
    {
        m_names.append(name);
        return QDBusConnection::connectToBus(address, name);
    }

    // Empty when the daemon did not start or did not print its address.
    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QStringList m_names;
};

// Builds the signal logind sends before sleep (start true) and after waking (start false). The
// watcher has to judge a signal's origin by the connection that sends it, because the message is
// the same from any sender.
QDBusMessage prepareForSleep(bool start)
{
    QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                                      QStringLiteral("PrepareForSleep"));
    message << start;
    return message;
}

} // namespace

TEST(SleepWatcher, LogindGoingToSleepOrWakingAsksToClose)
{
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
    QDBusConnection logind = bus.connect(QStringLiteral("logind"));
    // Owning the well-known name is what makes this connection's signals count as logind's.
    ASSERT_TRUE(logind.registerService(QStringLiteral("org.freedesktop.login1")));
    QDBusConnection impostor = bus.connect(QStringLiteral("impostor"));

    int requests = 0;
    SleepWatcher watcher(bus.connect(QStringLiteral("saver")), [&] { ++requests; });
    ASSERT_TRUE(watcher.isWatching());

    // Only logind is listened to.
    impostor.send(prepareForSleep(true));
    logind.send(prepareForSleep(true));
    EXPECT_TRUE(processEventsUntil([&] { return requests >= 1; }));
    logind.send(prepareForSleep(false));
    EXPECT_TRUE(processEventsUntil([&] { return requests >= 2; }));
    // Exactly two requests, one for each signal from logind and none for the impostor's.
    EXPECT_EQ(requests, 2);
}

TEST(SleepWatcher, NoBusNoWatcher)
{
    // A path with no bus behind it gives a connection that is not connected, and the watcher must
    // then report that it is not watching.
    SleepWatcher watcher(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                       QStringLiteral("none")),
                         [] {});
    EXPECT_FALSE(watcher.isWatching());
    // The named connection stays in Qt's registry until it is removed by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

TEST(AppExceptionDeathTest, AnErrorEscapingAHandlerEndsWithExitCodeOne)
{
    // The threadsafe style runs the death test in a freshly started child instead of a fork of
    // this process, which has threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The empty pattern accepts any output on stderr, so only the exit code of 1 is checked.
    EXPECT_EXIT(runGuarded([]() -> bool { throw std::runtime_error("escaped"); }), ::testing::ExitedWithCode(1),
                "");
    // Without an exception, the handler's return value is passed back unchanged.
    EXPECT_TRUE(runGuarded([] { return true; }));
}
