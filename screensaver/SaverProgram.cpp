#include "screensaver/SaverProgram.h"

#include "screensaver/startup/CommandLine.h"
#include "screensaver/startup/ConfigureMode.h"
#include "screensaver/startup/PreviewMode.h"
#include "screensaver/run/SaverApplication.h"
#include "screensaver/startup/SaverContext.h"
#include "screensaver/run/SaverWindow.h"

#include "platform/SingleInstance.h"
#include "store/vocabulary/SqliteStore.h"

#include <QScopeGuard>
#include <QThreadPool>

#include <fontconfig/fontconfig.h>

namespace saver {

namespace {

int runSaverMode(const SaverContext &context, int &argc, char **argv)
{
    // Held until the program ends; a copy that crashed releases it with its death.
    const platform::SingleInstanceLock lock(QStringLiteral("LexamoreSSSemaphore"));
    if (lock.alreadyRunning())
        return 0;

    // Neither the first picture's check nor fontconfig's set-up (reading its
    // configuration and caches) needs a window: both run beside the
    // application's start, which takes longer. The thread of the fonts then
    // draws the first word box while the window is shown. Threads are made
    // now, as a thread made later would wait for the application's own work.
    const std::unique_ptr<FirstPictureAhead> firstPicture = FirstPictureAhead::fromSettings(context);
    QThreadPool fontThread;
    fontThread.setMaxThreadCount(1);
    fontThread.start([] { FcInit(); });
    SaverApplication application(argc, argv);
    // Its fonts are gone with the application.
    const auto fontThreadEnd = qScopeGuard([&fontThread] { fontThread.waitForDone(); });

    try {
        return runSaverWindow(context, firstPicture.get(), &fontThread);
    } catch (...) {
        return 1;   // an error no handler of the window took
    }
}

} // namespace

int runScreenSaver(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const SaverContext context = makeSaverContext(arguments, store::currentFolderInputs());

    // Every mode binds the library before it acts. Without an install folder
    // the bare name goes through the loader's search, never the current folder.
    store::InitSqliteStore(store::SqliteLibraryPath(context.InstallFolder));
    struct StoreRelease
    {
        ~StoreRelease() { store::ReleaseSqliteStore(); }
    } storeRelease;

    switch (chooseSaverMode(context.FirstArgument)) {
    case SaverMode::Configure:
        return runConfigureMode(context);
    case SaverMode::Preview:
        return runPreviewMode(context);
    case SaverMode::Saver:
        break;
    }
    return runSaverMode(context, argc, argv);
}

} // namespace saver
