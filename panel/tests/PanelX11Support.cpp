/*
 * Helpers for the X11 tests: pressing keys one by one through xdotool with pauses, and counting
 * pixels close to one colour inside a clipped area of a screenshot.
 */
#include "panel/tests/PanelX11Support.h"

#include <QThread>

namespace panel::test {

void keys(const QStringList &names)
{
    for (const QString &name : names) {
        // The pause before each key lets the last key's menu open first, and the pause after the
        // loop lets the last key take effect.
        QThread::msleep(250);
        xdotool({QStringLiteral("key"), name});
    }
    QThread::msleep(250);
}

int countPixels(const QImage &image, const QRect &area, QRgb color, int tolerance)
{
    int count = 0;
    // Clipping keeps pixel() inside the image. With no overlap the rectangle is empty, so the
    // loops never run and the count is 0.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += near(image.pixel(x, y), color, tolerance) ? 1 : 0;
    }
    return count;
}

} // namespace panel::test
