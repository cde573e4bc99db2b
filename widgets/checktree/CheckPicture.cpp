/*
 * Paints one check picture into a fresh transparent pixmap: the white box first, then the tick
 * over it only when a colour is given.
 */
#include "widgets/checktree/CheckPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace widgets {

QPixmap checkPicture(const QColor &outline, std::optional<QColor> tick)
{
    QPixmap picture(CheckPictureSize, CheckPictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // A one-pixel line on pixel centres fills exactly columns and rows 2 to 13.
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(2.5, 2.5, 11, 11), 2, 2);

    if (tick) {
        QPainterPath stroke;
        stroke.moveTo(4.5, 7.5);
        stroke.lineTo(6.5, 10.0);
        stroke.lineTo(11.5, 4.5);
        // Round caps and joins extend the stroke 1.1 past each end point; the path is open, so no
        // brush fills it.
        painter.setPen(QPen(*tick, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(stroke);
    }
    return picture;
}

} // namespace widgets
