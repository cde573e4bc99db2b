#pragma once

#include "screensaver/run/PictureCycle.h"
#include "screensaver/startup/SaverContext.h"

namespace saver {

// Makes the saver window, runs the event loop until it has closed and returns
// the exit code. A QApplication exists already, with the application title
// set; ahead is the first picture checked beside its start, when there is one.
int runSaverWindow(const SaverContext &context, FirstPictureAhead *ahead = nullptr);

} // namespace saver
