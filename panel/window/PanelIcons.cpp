/*
 * Draws the panel's menu and tool-bar pictures with QPainter into transparent pixmaps, laying out
 * each one's shapes on a 16-unit grid, and wraps them as icons. Only the program icon prefers an
 * installed picture, and it builds its fallback at three sizes.
 */
#include "panel/window/PanelIcons.h"

#include "widgets/programicon/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace panel::icons {

namespace {

// Each picture's coordinates are in 16 units; any other size scales the painter, so a size of 32
// doubles every shape.
QIcon drawn(const std::function<void(QPainter &)> &draw, int size = 16)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // With antialiasing, shapes at half-pixel positions such as 0.5 put one-pixel pens on pixel
    // centres, so the outlines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing);
    if (size != 16)
        painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    // The painter must finish before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QIcon learned()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 0.5, 11, 15));
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(4.5, 5.5, 7, 7));
        p.setPen(QPen(QColor(220, 0, 0), 2));
        // The check runs down from the box's left side to (7.5, 11), then up past the box's top
        // right corner to (12.5, 3.5).
        p.drawPolyline(QPolygonF({{5.0, 8.5}, {7.5, 11.0}, {12.5, 3.5}}));
    });
}

QIcon next()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(0, 110, 0));
        p.setBrush(QColor(30, 170, 30));
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // Seven points: the shaft runs from x 3 to 8 between y 6 and 10, then the head widens from
        // y 3 to 13 to its tip at (13, 8).
        p.drawPolygon(QPolygonF({{3, 6}, {8, 6}, {8, 3}, {13, 8}, {8, 13}, {8, 10}, {3, 10}}));
    });
}

QIcon say()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(70, 70, 70));
        p.setBrush(QColor(150, 150, 150));
        p.drawPolygon(QPolygonF({{1.5, 5.5}, {4.5, 5.5}, {8.5, 1.5}, {8.5, 14.5}, {4.5, 10.5}, {1.5, 10.5}}));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(110, 110, 110), 1.2));
        // Angles are in sixteenths of a degree, so a start of -60 and a span of 120 degrees draw
        // an arc that opens to the right; the smaller arc sits inside the larger.
        p.drawArc(QRectF(7, 4.5, 5, 7), -60 * 16, 120 * 16);
        p.drawArc(QRectF(7, 2, 8, 12), -60 * 16, 120 * 16);
    });
}

QIcon colors()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(0.5, 1.5, 15, 13));
        // The dark band across the top reads as a title bar.
        p.fillRect(QRectF(1, 2, 15, 3), QColor(0, 0, 160));
        const QColor swatches[] = {Qt::red, Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
        for (int i = 0; i < 6; ++i)
            p.fillRect(QRectF(2 + (i % 3) * 4.5, 6 + (i / 3) * 4, 3.5, 3), swatches[i]);
    });
}

QIcon configurator()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(80, 80, 80));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(0.5, 1.5, 13, 11));
        p.fillRect(QRectF(1, 2, 13, 2.5), QColor(100, 100, 100));
        p.setPen(QPen(QColor(150, 110, 0), 1));
        p.setBrush(QColor(245, 200, 0));
        QPainterPath gear;
        for (int i = 0; i < 8; ++i) {
            const QTransform turn = QTransform().translate(11, 11).rotate(i * 45);
            // Eight teeth sit 45 degrees apart around (11, 11); simplified() merges them with the
            // hub circle into a single outline, so no seams are stroked inside the gear.
            gear.addRect(turn.mapRect(QRectF(-1, -5, 2, 2.5)));
        }
        gear.addEllipse(QPointF(11, 11), 3.5, 3.5);
        p.drawPath(gear.simplified());
        p.setBrush(QColor(190, 190, 190));
        // The hole in the hub is filled with the window's grey.
        p.drawEllipse(QPointF(11, 11), 1.2, 1.2);
    });
}

QIcon builder()
{
    return drawn([](QPainter &p) {
        const QColor spines[] = {QColor(200, 30, 30), QColor(30, 90, 200), QColor(30, 150, 50)};
        for (int i = 0; i < 3; ++i) {
            p.setPen(spines[i].darker());
            p.setBrush(spines[i]);
            // Odd i moves the middle spine down one unit and shortens it by one, so all three
            // bottoms end at 15.
            p.drawRect(QRectF(1.5 + i * 4.5, 2.5 + (i % 2), 3.5, 12.5 - (i % 2)));
        }
    });
}

QIcon homePage()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(0, 100, 0));
        p.setBrush(QColor(40, 170, 40));
        p.drawPolygon(QPolygonF({{8, 1}, {15, 8}, {13, 8}, {13, 15}, {3, 15}, {3, 8}, {1, 8}}));
        p.setBrush(QColor(120, 70, 20));
        // The door stands on the house's bottom edge, from y 10 to 15.
        p.drawRect(QRectF(6.5, 10, 3, 5));
    });
}

QIcon mail()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(90, 90, 90));
        p.setBrush(QColor(250, 245, 225));
        p.drawRect(QRectF(0.5, 3.5, 15, 10));
        // The flap runs from the top corners to the middle at (8, 9.5).
        p.drawPolyline(QPolygonF({{0.5, 3.5}, {8, 9.5}, {15.5, 3.5}}));
    });
}

QIcon about()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(20, 70, 160));
        p.setBrush(QColor(70, 130, 230));
        QPainterPath bubble;
        bubble.addEllipse(QRectF(0.5, 0.5, 15, 12));
        bubble.addPolygon(QPolygonF({{4, 10}, {3, 15.5}, {8, 11}}));
        // The ellipse and the tail polygon are merged so that the bubble has one outline.
        p.drawPath(bubble.simplified());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 3.6), 1.2, 1.2);
        p.drawRect(QRectF(7, 5.5, 2, 5));
    });
}

QIcon exit()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(140, 0, 0));
        p.setBrush(QColor(220, 20, 20));
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(5, 5), QPointF(11, 11));
        p.drawLine(QPointF(11, 5), QPointF(5, 11));
    });
}

QIcon program()
{
    // The program's own icon (theme or installed beside the programs); the
    // drawn one where neither is there, so that the tray always has a picture.
    const QIcon installed = widgets::programIcon(QStringLiteral("lexamore-panel"));
    // A null icon means that neither the theme nor the installed files supplied one.
    if (!installed.isNull())
        return installed;
    QIcon ownIcon;
    // Each size is drawn at its own resolution instead of being scaled from the 16-pixel picture,
    // so the tray gets sharp pixmaps.
    for (int size : {16, 32, 48})
        ownIcon.addPixmap(drawn(
                              [](QPainter &p) {
                                  p.setPen(QColor(60, 0, 90));
                                  p.setBrush(QColor(128, 0, 255));
                                  p.drawRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
                                  p.setPen(QPen(Qt::white, 1.2));
                                  p.drawLine(QPointF(3, 6), QPointF(11, 6));
                                  p.drawLine(QPointF(3, 10), QPointF(9, 10));
                              },
                              size)
                              .pixmap(size));
    return ownIcon;
}

} // namespace panel::icons
