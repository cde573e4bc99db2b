#pragma once

#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>

namespace idle {

class ScreenSaverTimer;

// Runs the screen saver in its saver mode each time the X server's
// screen-saver timer fires, one run at a time: the server's own blanking is
// taken down and its timer held until the saver has ended, so that the next
// idle period after the saver brings it up again.
class IdleWatcher : public QObject
{
    Q_OBJECT
public:
    IdleWatcher(ScreenSaverTimer &timer, QString saverProgram, QObject *parent = nullptr);

signals:
    // The X connection ended (the session is over).
    void displayClosed();

private:
    void readTimer();
    void runSaver();
    void startSaver();
    void saverEnded();

    ScreenSaverTimer &m_timer;
    QString m_saverProgram;
    QSocketNotifier m_notifier;
    QProcess m_saver;
};

} // namespace idle
