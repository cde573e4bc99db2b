#pragma once

#include "screensaver/run/PictureCycle.h"
#include "screensaver/startup/SaverContext.h"

#include <QThreadPool>

namespace saver {

// Makes the saver window, runs the event loop until it has closed and returns
// the exit code. A QApplication exists already, with the application title
// set; ahead is the first picture checked beside its start, when there is one,
// and fontThread the thread the first word box is drawn on, when there is one.
int runSaverWindow(const SaverContext &context, FirstPictureAhead *ahead = nullptr,
                   QThreadPool *fontThread = nullptr);

} // namespace saver
