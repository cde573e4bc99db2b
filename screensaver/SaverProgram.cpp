#include "screensaver/SaverProgram.h"

#include "screensaver/startup/CommandLine.h"
#include "screensaver/startup/ConfigureMode.h"
#include "screensaver/startup/PreviewMode.h"
#include "screensaver/run/SaverApplication.h"
#include "screensaver/startup/SaverContext.h"
#include "screensaver/run/SaverWindow.h"

#include "platform/SingleInstance.h"
#include "store/settings/ConfigIni.h"
#include "store/speech/Speech.h"
#include "store/vocabulary/SqliteStore.h"

#include <optional>
#include <thread>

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
    // configuration and caches, which the first word box waits for) needs a
    // window: both run beside the application's start, which takes longer.
    const std::unique_ptr<FirstPictureAhead> firstPicture = FirstPictureAhead::fromSettings(context);
    const std::jthread fontSetUp([] { FcInit(); });
    const bool speechAsked = store::readSaverConfig(store::configIniPath(context.DataFolder)).sayText != 0;
    SaverApplication application(argc, argv);
    // The speech engine takes long to set up and the first frame does not need
    // it: when config.ini asks for speech, its set-up runs beside the
    // window's, and the speech set-up after the first paint finds it done.
    // Started only now, as it would compete with the application's own start.
    std::optional<store::SpeechWarmUp> speechWarmUp;
    if (speechAsked)
        speechWarmUp.emplace();

    try {
        return runSaverWindow(context, firstPicture.get());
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
