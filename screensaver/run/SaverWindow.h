#pragma once

#include "screensaver/startup/SaverContext.h"

namespace saver {

// Makes the saver window, runs the event loop until it has closed and returns
// the exit code. A QApplication exists already, with the application title set.
int runSaverWindow(const SaverContext &context);

} // namespace saver
