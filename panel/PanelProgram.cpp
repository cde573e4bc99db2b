#include "panel/PanelProgram.h"

#include "panel/window/CPanelDlg.h"
#include "platform/TerminationSignals.h"
#include "store/folders/DataFolders.h"
#include "store/speech/SelectedVoice.h"

#include <QApplication>
#include <QSessionManager>

int runPanel(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The panel ends only by Exit or the session's end; hiding in the
    // notification area closes no window.
    QApplication::setQuitOnLastWindowClosed(false);

    const store::Folders folders = store::programFolders(store::Program::Panel);
    CPanelDlg::Environment environment;
    environment.installFolder = folders.installFolder;
    environment.dataFolder = folders.dataFolder;
    environment.programPath = QCoreApplication::applicationFilePath();
    environment.speech = &store::createVoiceEnumerator;

    CPanelDlg panel(std::move(environment));
    QObject::connect(&panel, &CPanelDlg::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The session may still be cancelled: save, and run on.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &panel, [&panel](QSessionManager &) {
        panel.SaveSettings();
    });
    const platform::TerminationSignals quitSignals([&panel] { panel.OnAppExit(CPanelDlg::ExitBy::Signal); });

    panel.OnInitDialog();
    panel.showAtStart();
    return app.exec();
}
