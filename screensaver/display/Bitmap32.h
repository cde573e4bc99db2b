#pragma once

#include "screensaver/display/BoxLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

// A 32-bit bitmap with a font, as the text boxes need it: resized, cleared to
// one colour, framed, measured and written on. Its pixels are always opaque
// (Format_RGB32), so blending all four channels keeps them so.
namespace saver {

class Bitmap32
{
public:
    // The flags of the text call: centred on each line, centred vertically
    // (single lines only, as the system's DrawText does), broken at word
    // boundaries (and inside a word wider than the line).
    enum TextFlag { Center = 0x1, VCenter = 0x4, WordBreak = 0x10 };

    Bitmap32();

    // The contents after a resize are undefined until the next clear().
    void setSize(int width, int height);
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    QSize size() const { return m_image.size(); }
    bool isEmpty() const { return m_image.isNull(); }

    void clear(QColor color);
    // A one-pixel outline along the inner edge of rect; rect's right and bottom
    // (as the exclusive edges left + width, top + height) are not painted.
    void frameRect(const QRect &rect, QColor color);

    void setFontName(const QString &name);
    // Points at the standard 96 pixels an inch: 12 points are 16 pixels.
    void setFontSize(int points);
    void setFontBold(bool bold);
    void setFontColor(QColor color) { m_fontColor = color; }
    int fontSize() const { return m_fontPoints; }
    QColor fontColor() const { return m_fontColor; }
    const QFont &font() const { return m_font; }

    // The text set as one line in the current font, as drawText sets it (a
    // glyph taken from another font can make the line taller).
    TextExtent textExtent(const QString &text) const;
    struct FittedText
    {
        QString text;
        int lines = 0;      // lines it is written in
        bool cut = false;   // it did not fit whole
    };
    // The text as drawText writes it into rect: of a text too long for rect the
    // lines that fit are kept, the last of them cut to end in "…". The lines
    // fit as linesHeight counts them, at the height of the tallest.
    FittedText fitText(const QRect &rect, const QString &text, int flags) const;
    // Writes text into rect in the font's colour, the background left as it is;
    // nothing is painted outside rect.
    void drawText(const QRect &rect, const QString &text, int flags);

    // Drawing straight on the image must keep it Format_RGB32 and its size.
    const QImage &image() const { return m_image; }
    QImage &image() { return m_image; }

private:
    QImage m_image;
    QFont m_font;
    int m_fontPoints = 0;
    QColor m_fontColor = Qt::black;
};

} // namespace saver
