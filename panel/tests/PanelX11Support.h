#pragma once

#include "tests/x11/X11TestSupport.h"

#include <QImage>
#include <QRgb>
#include <QStringList>

namespace panel::test {

using x11test::grabScreen;
using x11test::near;
using x11test::waitFor;
using x11test::xdotool;
using x11test::xdotoolOutput;

// Keys one after the other, with time for menus to open.
void keys(const QStringList &names);
// Pixels of the colour inside the rectangle.
int countPixels(const QImage &image, const QRect &area, QRgb color, int tolerance = 40);

} // namespace panel::test
