/*
 * A Format_RGB32 QImage paired with a QFont, a colour and a point size. textExtent, fitText and
 * drawText all take their wrap mode from textOption, so the line count fitText reports matches how
 * drawText lays the text out. drawText first asks fitText for the shortened text and its line
 * count, then has QPainter write that text clipped to the rect.
 */
#include "screensaver/display/Bitmap32.h"

#include "platform/TextFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace saver {

Bitmap32::Bitmap32()
{
    m_font.setStyleStrategy(QFont::PreferAntialias);
    // Going through setFontSize keeps m_fontPoints and the pixel size in agreement from the start.
    setFontSize(12);
}

void Bitmap32::setSize(int width, int height)
{
    // An unchanged size keeps the image and its pixels. Any other size makes a new, uninitialised
    // image, or a null one when a side is zero or negative.
    if (width == m_image.width() && height == m_image.height())
        return;
    if (width <= 0 || height <= 0)
        m_image = QImage();
    else
        m_image = QImage(width, height, QImage::Format_RGB32);
}

void Bitmap32::clear(QColor color)
{
    if (!m_image.isNull())
        m_image.fill(color.rgb());
}

void Bitmap32::frameRect(const QRect &rect, QColor color)
{
    if (rect.isEmpty() || m_image.isNull())
        return;
    const quint32 pixel = color.rgb();
    const QRect bounds = m_image.rect();
    // QRect's bottom() is top + height − 1 and right() is left + width − 1: for (0,0,10,5) the
    // strips lie on row 4 and column 9.
    const QRect edges[] = {
        QRect(rect.left(), rect.top(), rect.width(), 1),
        QRect(rect.left(), rect.bottom(), rect.width(), 1),
        QRect(rect.left(), rect.top(), 1, rect.height()),
        QRect(rect.right(), rect.top(), 1, rect.height()),
    };
    for (const QRect &edge : edges) {
        // Each strip is clipped to the image, so only the visible part is painted; an empty
        // intersection has bottom < top and skips the loop.
        const QRect r = edge & bounds;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto *line = reinterpret_cast<quint32 *>(m_image.scanLine(y));
            std::fill(line + r.left(), line + r.left() + r.width(), pixel);
        }
    }
}

void Bitmap32::setFontName(const QString &name)
{
    m_font.setFamily(name);
}

void Bitmap32::setFontSize(int points)
{
    // A fixed pixel size, as a 96-dpi display gives it, so that a box comes out
    // the same on every screen and in headless runs.
    m_fontPoints = points;
    // 12 points give qRound(16.0) = 16 pixels, and 1 point gives qRound(1.33) = 1. qMax keeps zero
    // or negative sizes at one pixel.
    m_font.setPixelSize(qMax(1, qRound(points * 96.0 / 72.0)));
}

void Bitmap32::setFontBold(bool bold)
{
    m_font.setBold(bold);
}

namespace {

QTextOption textOption(int flags)
{
    QTextOption option;
    // As the system's DrawText breaks with DT_WORDBREAK: at word boundaries,
    // and inside a word that is wider than the whole line.
    option.setWrapMode((flags & Bitmap32::WordBreak) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                     : QTextOption::NoWrap);
    return option;
}

} // namespace

TextExtent Bitmap32::textExtent(const QString &text) const
{
    // One line, unbroken: a line break counts as a space.
    QString line = text;
    line.replace(u'\n', u' ');
    QTextLayout layout(line, m_font);
    layout.setTextOption(textOption(0));
    layout.beginLayout();
    QTextLine set = layout.createLine();
    TextExtent extent;
    if (set.isValid()) {
        // With NoWrap a zero width still keeps the whole text on one line, and horizontalAdvance
        // gives its natural width.
        set.setLineWidth(0);   // unbroken all the same
        extent.width = qRound(set.horizontalAdvance());
        extent.lineHeight = set.height();
    }
    layout.endLayout();
    // When no line could be made, the font metrics give the height instead.
    if (!set.isValid())
        extent.lineHeight = QFontMetricsF(m_font).height();
    extent.leading = QFontMetricsF(m_font).leading();
    return extent;
}

Bitmap32::FittedText Bitmap32::fitText(const QRect &rect, const QString &text, int flags) const
{
    const platform::FittedText fitted = platform::fitText(text, m_font, textOption(flags), rect.size());
    return {fitted.text, fitted.lines, fitted.cut};
}

void Bitmap32::drawText(const QRect &rect, const QString &text, int flags)
{
    if (m_image.isNull() || rect.isEmpty())
        return;
    const FittedText fitted = fitText(rect, text, flags);
    QTextOption option = textOption(flags);
    Qt::Alignment align = (flags & Center) ? Qt::AlignHCenter : Qt::AlignLeft;
    // Vertical centring applies only when fitText counted at most one line; several lines start at
    // the top.
    align |= (flags & VCenter) && fitted.lines <= 1 ? Qt::AlignVCenter : Qt::AlignTop;
    option.setAlignment(align);
    QPainter painter(&m_image);
    // Clipping keeps glyphs that overhang the rect from painting outside it.
    painter.setClipRect(rect);
    painter.setFont(m_font);
    painter.setPen(m_fontColor);
    painter.drawText(QRectF(rect), fitted.text, option);
}

} // namespace saver
