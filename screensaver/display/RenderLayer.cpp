#include "screensaver/display/RenderLayer.h"

#include "screensaver/display/BoxLayout.h"

#include "platform/WinColor.h"

namespace saver {

void RenderLayer(BitmapLayer &layer, const QString &text, const BoxStyle &style, int animKind, int alfa,
                 QSize screen)
{
    Bitmap32 &bitmap = layer.bitmap();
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

    layer.setLocation(QRectF(layout.start.topLeft, QSizeF(layout.size)));
    layer.setMasterAlpha(layout.start.masterAlpha);
    layer.changed();
}

} // namespace saver
