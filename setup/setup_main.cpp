// lexamore-setup: run once by each user after installing (and safe to run again).
#include "setup/step/SetupStep.h"

#include "platform/SystemInfo.h"
#include "store/folders/DataFolders.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setup::SetupFolders folders;
    folders.installFolder = platform::programFolder();
    folders.dataFolder = store::GetAppDataFolder();
    const setup::SetupReport report = setup::runSetup(folders);

    QTextStream out(stdout);
    out << "Lexamore Tutor data folder: " << folders.dataFolder << '\n';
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
    out.flush();

    QTextStream err(stderr);
    for (const QString &error : report.errors)
        err << "lexamore-setup: " << error << '\n';
    return report.succeeded() ? 0 : 1;
}
