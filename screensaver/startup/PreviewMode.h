#pragma once

#include "screensaver/startup/SaverContext.h"

#include <QImage>
#include <QtGlobal>

#include <optional>

namespace saver {

// The preview's host window: an X11 window id in decimal digits.
std::optional<quint32> parsePreviewWindow(const QString &text);

// The preview picture for a host window of the given size: one pixel wider
// and taller than the window, white, with the product's words stepping down
// to the right. Needs a QGuiApplication for its font.
QImage makePreviewPicture(int windowWidth, int windowHeight);

// Draws the preview into the window named by the second argument until that
// window is hidden or destroyed (exit code 0); an unreadable window number is
// reported on stderr (exit code 1). Makes its own QGuiApplication; none may exist yet.
int runPreviewMode(const SaverContext &context);

} // namespace saver
