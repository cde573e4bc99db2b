/*
 * Paints the wizard's artwork in code with antialiased QPainter calls. Two private helpers draw
 * the shared shapes: paintBook draws the open book of both the logo and the icon, and
 * paintToolButton draws one of the panel's three buttons. Each public function makes a fresh
 * pixmap, fills it and hands its painter to these helpers in fixed rectangles.
 */
#include "wizard/pages/WizardPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace wizard {

namespace {

// An open book with two pages of lines, a tick on the right page.
void paintBook(QPainter &p, const QRectF &area)
{
    const QPointF c = area.center();
    // Each page is half the area wide less a 4-pixel margin; the logo's 121 by 78 area at top 4
    // gives w = 56.5, h = 70 and top = 8.
    const double w = area.width() / 2 - 4;
    const double h = area.height() - 8;
    const double top = area.top() + 4;
    // side mirrors one page path around the spine: -1 draws the left page, 1 the right.
    for (int side : {-1, 1}) {
        QPainterPath page;
        // The spine starts 6 below the top while the outer corner sits at 4, so the top edge rises
        // from the spine to the outer corner.
        page.moveTo(c.x(), top + 6);
        page.cubicTo(c.x() + side * w * 0.3, top, c.x() + side * w * 0.7, top, c.x() + side * w, top + 4);
        page.lineTo(c.x() + side * w, top + h);
        page.cubicTo(c.x() + side * w * 0.7, top + h - 4, c.x() + side * w * 0.3, top + h - 4, c.x(), top + h + 2);
        page.closeSubpath();
        p.setPen(QPen(QColor(40, 70, 120), 2));
        p.setBrush(QColor(250, 250, 244));
        p.drawPath(page);
        p.setPen(QPen(QColor(150, 170, 200), 1.5));
        for (int line = 1; line <= 4; ++line) {
            // Four lines spaced h / 5.5 apart; for h = 70 they fall about 12.7 pixels apart,
            // starting near y = 24.7 in the logo.
            const double y = top + h * line / 5.5 + 4;
            p.drawLine(QPointF(c.x() + side * 8, y), QPointF(c.x() + side * (w - 8), y));
        }
    }
    p.setPen(QPen(QColor(30, 150, 60), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    // Only positive offsets from the centre are used, so the tick always lands on the right page.
    tick.moveTo(c.x() + w * 0.35, top + h * 0.55);
    tick.lineTo(c.x() + w * 0.5, top + h * 0.75);
    tick.lineTo(c.x() + w * 0.85, top + h * 0.25);
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

void paintToolButton(QPainter &p, const QRectF &box, int kind)
{
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(QColor(236, 236, 236));
    p.drawRoundedRect(box, 3, 3);
    const QPointF c = box.center();
    // s is a quarter of the box width, 7 pixels for the panel's 28-pixel buttons.
    const double s = box.width() / 4;
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 0: {   // learned: a tick
        p.setPen(QPen(QColor(30, 140, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(c.x() - s, c.y());
        tick.lineTo(c.x() - s / 3, c.y() + s * 0.8);
        tick.lineTo(c.x() + s, c.y() - s * 0.8);
        p.drawPath(tick);
        break;
    }
    case 1: {   // next word: an arrow
        p.setPen(QPen(QColor(30, 70, 160), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(c.x() - s, c.y()), QPointF(c.x() + s, c.y()));
        p.drawLine(QPointF(c.x() + s, c.y()), QPointF(c.x() + s / 4, c.y() - s * 0.7));
        p.drawLine(QPointF(c.x() + s, c.y()), QPointF(c.x() + s / 4, c.y() + s * 0.7));
        break;
    }
    default: {   // speak: a loudspeaker with a wave
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        p.setBrush(QColor(60, 60, 60));
        QPolygonF speaker;
        speaker << QPointF(c.x() - s, c.y() - s / 3) << QPointF(c.x() - s / 3, c.y() - s / 3)
                << QPointF(c.x() + s / 4, c.y() - s) << QPointF(c.x() + s / 4, c.y() + s)
                << QPointF(c.x() - s / 3, c.y() + s / 3) << QPointF(c.x() - s, c.y() + s / 3);
        p.drawPolygon(speaker);
        p.setBrush(Qt::NoBrush);
        // Qt arc angles are in sixteenths of a degree: the wave starts at -50 degrees and sweeps
        // 100, a curve on the right side of its ellipse.
        p.drawArc(QRectF(c.x() - s / 2, c.y() - s, s * 1.8, s * 2), -50 * 16, 100 * 16);
        break;
    }
    }
}

} // namespace

QPixmap logoPicture()
{
    QPixmap picture(181, 125);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    paintBook(p, QRectF(30, 4, 121, 78));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(40, 70, 120));
    p.drawText(QRectF(0, 84, 181, 24), Qt::AlignCenter, QStringLiteral("Lexamore"));
    font.setPixelSize(14);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(30, 150, 60));
    p.drawText(QRectF(0, 106, 181, 18), Qt::AlignCenter, QStringLiteral("Tutor"));
    return picture;
}

// The panel as it stands on a desktop: a word and its translation in two
// halves, the three buttons at the right.
QPixmap panelPicture()
{
    QPixmap picture(499, 99);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(20, 14, 459, 70);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(255, 255, 225));
    p.drawRect(panel);
    p.setPen(QPen(QColor(190, 190, 160), 1));
    // The divider at x = 200 splits the word's 180-pixel box from the translation's, which starts
    // there.
    p.drawLine(QPointF(200, panel.top() + 8), QPointF(200, panel.bottom() - 8));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(20, 40, 120));
    p.drawText(QRectF(panel.left(), panel.top(), 180, panel.height()), Qt::AlignCenter, QStringLiteral("house"));
    p.setPen(QColor(130, 20, 20));
    p.drawText(QRectF(200, panel.top(), 180, panel.height()), Qt::AlignCenter, QStringLiteral("das Haus"));
    for (int i = 0; i < 3; ++i)
        paintToolButton(p, QRectF(388 + i * 30, panel.top() + 21, 28, 28), i);
    return picture;
}

QIcon wizardIcon()
{
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, 48);
    ground.setColorAt(0, QColor(70, 110, 180));
    ground.setColorAt(1, QColor(40, 70, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
    paintBook(p, QRectF(6, 10, 36, 28));
    // A theme icon of that name wins; the painted book is only the fallback.
    return QIcon::fromTheme(QStringLiteral("lexamore-wizard"), QIcon(picture));
}

} // namespace wizard
