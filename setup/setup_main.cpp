// lexamore-setup: run once by each user after installing (and safe to run again).
// Its exit status tells the caller how it went: 0 when the user was set up
// already, FirstSetUpStatus when this run set the user up for the first time
// (it created the data folder), so that the caller can show the wizard, and 1
// when something failed (a first set-up that failed leaves no data folder).
#include "setup/step/SetupStep.h"

#include "platform/SystemInfo.h"
#include "store/folders/DataFolders.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

constexpr int FirstSetUpStatus = 3;

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // An install folder or a HOME without a text of its own would be
    // recorded, and written to, as another folder: refused first.
    for (const QString &problem : {platform::programFolderProblem(), platform::userFoldersProblem()}) {
        if (!problem.isEmpty()) {
            QTextStream(stderr) << "lexamore-setup: " << problem << '\n';
            return 1;
        }
    }
    setup::SetupFolders folders;
    folders.installFolder = platform::programFolder();
    folders.dataFolder = store::GetAppDataFolder();
    const setup::SetupReport report = setup::runSetup(folders);

    QTextStream out(stdout);
    out << "Lexamore Tutor data folder: " << folders.dataFolder << '\n';
    if (report.firstSetUp && !report.succeeded()) {
        // The data folder was made beside its place and is gone again.
        out << "  the set-up did not complete: nothing was kept, the next run is your first set-up again\n";
    } else {
        if (report.firstSetUp)
            out << "  created it: this is your first set-up\n";
        for (const QString &file : report.copied)
            out << "  added sample vocabulary " << file << '\n';
        if (!report.kept.isEmpty())
            out << "  kept " << report.kept.size() << " vocabularies that were there already\n";
        if (report.configWritten)
            out << "  wrote a starter config.ini\n";
        else if (report.configKept)
            out << "  kept the existing config.ini\n";
        if (report.idleAutostartWritten)
            out << "  the screen saver comes on when the computer is idle, from the next login\n";
        if (!report.oldInstallFolder.isEmpty())
            out << "  recorded the install folder " << folders.installFolder << " (it was "
                << report.oldInstallFolder << ")\n";
        for (const QString &change : report.changed)
            out << "  " << change << '\n';
    }
    out.flush();

    QTextStream err(stderr);
    for (const QString &warning : report.warnings)
        err << "lexamore-setup: " << warning << '\n';
    for (const QString &error : report.errors)
        err << "lexamore-setup: " << error << '\n';
    if (!report.succeeded())
        return 1;
    return report.firstSetUp ? FirstSetUpStatus : 0;
}
