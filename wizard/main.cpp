// LxWizard: the first-run configuration wizard. It ignores its command line.
#include "wizard/sheet/CWizard.h"

#include "platform/MessageBox.h"
#include "platform/SystemInfo.h"
#include "store/folders/DataFolders.h"
#include "widgets/programicon/ProgramIcon.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Started from the menu before the set-up, every page would fail to write:
// the wizard says what to run instead (it creates no folder itself).
QString notSetUpText(const wizard::WizardFolders &folders)
{
    if (const QString problem = platform::userFoldersProblem(); !problem.isEmpty())
        return problem;
    if (QFileInfo(folders.dataDir).isDir())
        return QString();
    return QStringLiteral("Lexamore Tutor is not set up for you yet: there is no data folder %1.\n\n"
                          "Run %2 once, then start the wizard again.")
        .arg(folders.dataDir, folders.appDir + QStringLiteral("lexamore-setup"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(widgets::programIcon(QStringLiteral("lexamore-wizard")));
    wizard::WizardFolders folders;
    folders.appDir = platform::programFolder();
    folders.dataDir = store::programFolders(store::Program::Wizard).dataFolder;
    if (const QString notSetUp = notSetUpText(folders); !notSetUp.isEmpty()) {
        // Also for a terminal, or the session's log when started from the menu.
        QTextStream(stderr) << wizard::ApplicationName << ": " << QString(notSetUp).replace(QStringLiteral("\n\n"), QStringLiteral(" "))
                            << '\n';
        platform::showMessage(notSetUp, QLatin1String(wizard::ApplicationName), platform::MessageIcon::Error);
        return 1;
    }
    wizard::RunWizard(folders);
    return 0;
}
