#include "screensaver/startup/ConfigureMode.h"

#include "platform/Launch.h"

namespace saver {

int runConfigureMode(const SaverContext &context)
{
    // An empty install folder leaves the bare name, which startProgram looks
    // for in PATH only, never in the current folder.
    platform::startProgram(context.InstallFolder + QLatin1String(store::names::Configurator), {});
    return 0;
}

} // namespace saver
