// LxWizard: the first-run configuration wizard. It ignores its command line.
#include "wizard/sheet/CWizard.h"

#include "platform/SystemInfo.h"
#include "store/folders/DataFolders.h"
#include "widgets/programicon/ProgramIcon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(widgets::programIcon(QStringLiteral("lexamore-wizard")));
    wizard::WizardFolders folders;
    folders.appDir = platform::programFolder();
    folders.dataDir = store::programFolders(store::Program::Wizard).dataFolder;
    wizard::RunWizard(folders);
    return 0;
}
