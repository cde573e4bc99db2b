#include "builder/window/TForm1.h"

#include "store/folders/DataFolders.h"
#include "store/vocabulary/SqliteStore.h"
#include "widgets/programicon/ProgramIcon.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(widgets::programIcon(QStringLiteral("lexamore-builder")));
    QApplication::setApplicationName(QStringLiteral("LxVBuilder"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setDesktopFileName(QStringLiteral("lexamore-builder"));

    const store::Folders folders = store::programFolders(store::Program::Builder);
    store::InitSqliteStore();
    int result = 0;
    {
        builder::TForm1 window({folders.installFolder, folders.dataFolder});
        // Shown first, so that a long open at start shows its progress in a
        // window that paints. An argument of two double quotes arrives empty
        // and opens nothing.
        window.show();
        window.FormCreate(QApplication::arguments().value(1));
        result = app.exec();
    }
    store::ReleaseSqliteStore();
    return result;
}
