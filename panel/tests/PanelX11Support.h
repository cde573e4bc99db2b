#pragma once

#include <QImage>
#include <QRgb>
#include <QStringList>

#include <functional>

namespace panel::test {

// The root window's pixels as the server holds them.
QImage grabScreen();
bool near(QRgb pixel, QRgb expected, int tolerance = 24);
bool waitFor(const std::function<bool()> &done, int timeoutMs);
bool xdotool(const QStringList &arguments);
QByteArray xdotoolOutput(const QStringList &arguments);
// Keys one after the other, with time for menus to open.
void keys(const QStringList &names);
// Pixels of the colour inside the rectangle.
int countPixels(const QImage &image, const QRect &area, QRgb color, int tolerance = 40);

} // namespace panel::test
