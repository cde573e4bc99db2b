#pragma once

#include "screensaver/startup/SaverContext.h"

namespace saver {

// Starts the Configurator from the install folder and returns the exit code
// at once: 0, whether or not the Configurator could be started.
int runConfigureMode(const SaverContext &context);

} // namespace saver
