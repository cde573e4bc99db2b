/*
 * Qt's font metrics back the layout's measurer. WordPicture keeps an RGB32 image between calls:
 * render lays out both texts, fills the background, draws the middle line in black, and draws each
 * text in the text colour inside the box that runs from its point to the bottom-right corner. The
 * translation's font is stored and handed to the next layout as the previous font.
 */
#include "panel/display/WordPicture.h"

#include <QFontMetrics>
#include <QPainter>

namespace panel {

QFont panelFont(const FontChoice &choice)
{
    QFont font(choice.face);
    // Kept at 1 or more, because setPixelSize takes only positive sizes.
    font.setPixelSize(qMax(1, choice.pixelHeight));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QSize QtTextMeasurer::extent(const QString &face, int pixelHeight, const QString &text) const
{
    const QFontMetrics metrics(panelFont({face, pixelHeight}));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QString QtTextMeasurer::elided(const QString &face, int pixelHeight, const QString &text, int width) const
{
    return QFontMetrics(panelFont({face, pixelHeight})).elidedText(text, Qt::ElideRight, qMax(0, width));
}

WordPicture::WordPicture(const TextMeasurer &measurer)
    : m_measurer(measurer)
{
}

void WordPicture::setColors(const QColor &text, const QColor &background)
{
    m_text = text;
    m_background = background;
}

void WordPicture::setFaces(const QString &face1, const QString &face2)
{
    m_face1 = face1;
    m_face2 = face2;
}

void WordPicture::render(QSize client, const QString &word, const QString &translation)
{
    // A new image is made only when the size changes; an empty client still gets a 1 x 1 image.
    if (m_image.size() != client)
        m_image = QImage(client.expandedTo({1, 1}), QImage::Format_RGB32);
    m_layout = layoutWords(m_measurer, client, word, translation, m_face1, m_face2, m_current);
    // The font this drawing ended with, which a later layout that finds no fit keeps.
    m_current = m_layout.translation.font;

    QPainter painter(&m_image);
    painter.fillRect(m_image.rect(), m_background);
    painter.setPen(Qt::black);
    // lineTo is excluded: at 300 wide the line runs from x 2 to x 297.
    if (m_layout.lineTo.x() > m_layout.lineFrom.x())
        painter.drawLine(m_layout.lineFrom, m_layout.lineTo - QPoint(1, 0));

    const auto drawText = [&](const QPoint &at, const FittedText &fitted) {
        // QRect counts its corner points inclusively; a point right of or below the last pixel
        // gives an empty box, and that text is skipped.
        const QRect box(at, QPoint(client.width() - 1, client.height() - 1));
        if (box.isEmpty())
            return;
        painter.setFont(panelFont(fitted.font));
        painter.setPen(m_text);
        // The clip stops glyphs that overhang the box from drawing outside it.
        painter.setClipRect(box);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, fitted.shown);
        painter.setClipping(false);
    };
    drawText(m_layout.wordAt, m_layout.word);
    drawText(m_layout.translationAt, m_layout.translation);
}

} // namespace panel
