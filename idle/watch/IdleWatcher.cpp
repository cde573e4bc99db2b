#include "idle/watch/IdleWatcher.h"

#include "idle/watch/ScreenSaverTimer.h"

#include <QTextStream>

namespace idle {

IdleWatcher::IdleWatcher(ScreenSaverTimer &timer, QString saverProgram, QObject *parent)
    : QObject(parent)
    , m_timer(timer)
    , m_saverProgram(std::move(saverProgram))
    , m_notifier(timer.fileDescriptor(), QSocketNotifier::Read)
{
    m_saver.setProcessChannelMode(QProcess::ForwardedChannels);
    connect(&m_notifier, &QSocketNotifier::activated, this, &IdleWatcher::readTimer);
    connect(&m_saver, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        // The desktop keeps what a started program writes to standard error:
        // the one place a saver that keeps failing shows up.
        if (status == QProcess::CrashExit)
            QTextStream(stderr) << "lexamore-idle: the screen saver " << m_saverProgram << " ended by signal "
                                << exitCode << '\n';
        else if (exitCode != 0)
            QTextStream(stderr) << "lexamore-idle: the screen saver " << m_saverProgram << " ended with exit status "
                                << exitCode << '\n';
        saverEnded();
    });
    connect(&m_saver, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            QTextStream(stderr) << "lexamore-idle: cannot start " << m_saverProgram << ": "
                                << m_saver.errorString() << '\n';
            saverEnded();
        }
    });
    // Started late on an idle screen, or again while the server's saver is
    // on: no notify comes until the user has been idle a whole period again.
    const bool onAlready = m_timer.serverSaverOn();
    // Events may already wait in the connection's queue.
    readTimer();
    if (onAlready)
        runSaver();
}

void IdleWatcher::readTimer()
{
    const bool activated = m_timer.takeActivation();
    if (m_timer.connectionLost()) {
        m_notifier.setEnabled(false);
        emit displayClosed();
        return;
    }
    if (activated)
        runSaver();
}

void IdleWatcher::runSaver()
{
    // The saver shows instead of the server's blank screen.
    m_timer.resetServerSaver();
    if (m_saver.state() == QProcess::NotRunning)
        startSaver();
}

void IdleWatcher::startSaver()
{
    m_timer.setSuspended(true);
    m_saver.start(m_saverProgram, {QStringLiteral("/s")});
}

void IdleWatcher::saverEnded()
{
    m_timer.setSuspended(false);
    // Requests can bring events into the connection's queue without the
    // socket becoming readable again.
    readTimer();
}

} // namespace idle
