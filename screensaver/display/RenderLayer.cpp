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
    bitmap.setFontSize(layout.pointSize);

    bitmap.setSize(layout.size.width(), layout.size.height());
    bitmap.clear(platform::colorFromWin(style.boxColor));
    bitmap.frameRect(QRect(QPoint(0, 0), layout.size), bitmap.fontColor());
    bitmap.drawText(layout.textRect, text, Bitmap32::Center | Bitmap32::VCenter | Bitmap32::WordBreak);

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
