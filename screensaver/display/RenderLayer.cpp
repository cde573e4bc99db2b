#include "screensaver/display/RenderLayer.h"

#include "screensaver/display/BoxLayout.h"

#include "platform/WinColor.h"

namespace saver {

DrawnBox drawBox(const QString &text, const BoxStyle &style, int animKind, int alfa, QSize screen)
{
    DrawnBox box;
    Bitmap32 &bitmap = box.bitmap;
    bitmap.setFontName(style.fontName);
    bitmap.setFontBold(true);
    bitmap.setFontColor(platform::colorFromWin(style.textColor));

    const BoxLayout layout = layoutBox(screen, animKind, alfa, [&](int points) {
        bitmap.setFontSize(points);
        return bitmap.textExtent(text);
    });
    // The box counts a wrapped text's lines from its width alone; broken at
    // word boundaries it can take a line more. Such a text is written at the
    // first smaller size of the fit that holds it whole; one that no size
    // holds (too long for the screen) is cut at the box's size.
    constexpr int flags = Bitmap32::Center | Bitmap32::VCenter | Bitmap32::WordBreak;
    int points = layout.pointSize;
    for (int smaller = points; smaller >= SmallestPointSize; smaller -= PointSizeStep) {
        bitmap.setFontSize(smaller);
        if (!bitmap.fitText(layout.textRect, text, flags).cut) {
            points = smaller;
            break;
        }
    }
    bitmap.setFontSize(points);

    bitmap.setSize(layout.size.width(), layout.size.height());
    bitmap.clear(platform::colorFromWin(style.boxColor));
    bitmap.frameRect(QRect(QPoint(0, 0), layout.size), bitmap.fontColor());
    bitmap.drawText(layout.textRect, text, flags);

    box.location = QRectF(layout.start.topLeft, QSizeF(layout.size));
    box.masterAlpha = layout.start.masterAlpha;
    return box;
}

void placeBox(BitmapLayer &layer, DrawnBox box)
{
    layer.bitmap() = std::move(box.bitmap);
    layer.setLocation(box.location);
    layer.setMasterAlpha(box.masterAlpha);
    layer.changed();
}

void RenderLayer(BitmapLayer &layer, const QString &text, const BoxStyle &style, int animKind, int alfa,
                 QSize screen)
{
    placeBox(layer, drawBox(text, style, animKind, alfa, screen));
}

} // namespace saver
