#include "panel/PanelProgram.h"

#include "panel/window/CPanelDlg.h"
#include "platform/TerminationSignals.h"
#include "store/folders/DataFolders.h"
#include "store/speech/SelectedVoice.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

namespace {

// The session manager's end of the session arrives as the application's quit,
// which would first ask every window to close; the panel refuses every close
// but the one of its own end, so its end runs first (as at a quit signal).
class SessionEnd : public QObject
{
public:
    explicit SessionEnd(CPanelDlg &panel)
        : m_panel(panel)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            m_panel.OnAppExit(CPanelDlg::ExitBy::Signal);
        return false;
    }

private:
    CPanelDlg &m_panel;
};

} // namespace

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
    SessionEnd sessionEnd(panel);
    app.installEventFilter(&sessionEnd);
    const platform::TerminationSignals quitSignals([&panel] { panel.OnAppExit(CPanelDlg::ExitBy::Signal); });

    panel.OnInitDialog();
    panel.showAtStart();
    return app.exec();
}
