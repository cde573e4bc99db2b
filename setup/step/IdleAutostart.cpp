#include "setup/step/IdleAutostart.h"

#include "platform/DesktopEntry.h"
#include "platform/FileReplace.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>

namespace setup {

QString idleAutostartPath()
{
    return platform::userConfigHome() + QStringLiteral("/autostart/") + QLatin1String(IdleProgram)
        + QStringLiteral(".desktop");
}

AutostartResult writeIdleAutostart(const QString &installFolder)
{
    const QString path = idleAutostartPath();
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink())
        return AutostartResult::Kept;
    if (!QDir().mkpath(existing.absolutePath()))
        return AutostartResult::Failed;

    const QString program = installFolder + QLatin1String(IdleProgram);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Lexamore Tutor Screensaver on idle\n"
                                        "Comment=Shows the Lexamore Tutor screen saver when the computer is idle\n"
                                        "Exec=%1\n"
                                        "TryExec=%2\n"
                                        "Icon=lexamore-screensaver\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(platform::desktopExecValue(program), platform::desktopStringValue(program));
    if (!platform::replaceFile(path, text.toUtf8(), platform::ReplaceMode::CreateOnly).ok())
        return AutostartResult::Failed;
    return AutostartResult::Written;
}

} // namespace setup
