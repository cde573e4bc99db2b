// lexamore-idle: started by the desktop at login (XDG autostart); runs the
// screen saver whenever the X server's screen-saver timer fires.
#include "idle/watch/IdleWatcher.h"
#include "idle/watch/ScreenSaverTimer.h"

#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);

    // Under Wayland the X server (XWayland) sees no input to Wayland windows:
    // its idle timer would bring the saver up while the user types.
    if (qEnvironmentVariable("XDG_SESSION_TYPE").compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0) {
        err << "lexamore-idle: this is a Wayland session (XDG_SESSION_TYPE=wayland), where the X server's idle "
               "timer does not see the input to Wayland windows; the screen saver is not started on idle\n";
        return 1;
    }

    // One watcher per user is enough; a second would only double the work.
    const platform::SingleInstanceLock lock(QStringLiteral("LexamoreIdle"));
    if (lock.alreadyRunning())
        return 0;

    const QString saver = platform::programFolder() + QStringLiteral("Lexamore_Tutor_Screensaver");
    if (!QFileInfo(saver).isExecutable()) {
        err << "lexamore-idle: no screen saver at " << saver << '\n';
        return 1;
    }
    idle::ScreenSaverTimer timer;
    if (!timer.isOpen()) {
        err << "lexamore-idle: " << timer.error() << '\n';
        return 1;
    }
    idle::IdleWatcher watcher(timer, saver);
    QObject::connect(&watcher, &idle::IdleWatcher::displayClosed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    return app.exec();
}
