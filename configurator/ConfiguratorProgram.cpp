#include "configurator/ConfiguratorProgram.h"

#include "configurator/window/TForm1.h"

#include "platform/SingleInstance.h"
#include "store/folders/DataFolders.h"
#include "store/vocabulary/SqliteStore.h"
#include "widgets/firstpaint/AfterFirstPaint.h"
#include "widgets/programicon/ProgramIcon.h"

#include <QApplication>
#include <QScreen>

namespace configurator {

int ConfiguratorStartup(int &argc, char **argv)
{
    store::DetectWindowsNT();
    const store::Folders folders = store::programFolders(store::Program::Configurator);

    // A second copy ends at once and leaves the first as it is; without a
    // lock file the program runs unguarded.
    const platform::SingleInstanceLock lock(QStringLiteral("LexamoreSSConfiguratorSemaphore"));
    if (lock.alreadyRunning())
        return 0;

    store::InitSqliteStore();
    struct StoreRelease
    {
        ~StoreRelease() { store::ReleaseSqliteStore(); }
    } storeRelease;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Configurator"));
    QApplication::setDesktopFileName(QStringLiteral("lexamore-configurator"));

    TForm1 window(folders);
    QObject::connect(&window, &QDialog::finished, &application, &QCoreApplication::quit);
    // Centred on the desktop, also where no window manager places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    // Reading the icon loads Qt's picture plugins, which the first frame
    // does not need.
    widgets::afterFirstPaint(&window, [] {
        QApplication::setWindowIcon(widgets::programIcon(QStringLiteral("lexamore-configurator")));
    });
    window.show();
    return application.exec();
}

} // namespace configurator
