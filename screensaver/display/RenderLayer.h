#pragma once

#include "screensaver/display/LayeredImage.h"

#include <QRectF>
#include <QSize>
#include <QString>

namespace saver {

// How one box looks; both colours are Windows colour values (0x00BBGGRR), as
// the colour schemes store them.
struct BoxStyle
{
    QString fontName;
    qint64 textColor = 0;   // text and frame
    qint64 boxColor = 0xffffff;
};

// A box drawn for a new text and not yet given to its layer.
struct DrawnBox
{
    Bitmap32 bitmap;
    QRectF location;
    int masterAlpha = 0;
};

// Fits the bold font to the text and the screen, sizes the bitmap around it,
// fills it with the box colour, frames it and writes the text in the text
// colour; the box starts at the place and opacity of animKind (alfa, or 0 when
// it fades in). Touches nothing but its own bitmap: it may run on any thread.
DrawnBox drawBox(const QString &text, const BoxStyle &style, int animKind, int alfa, QSize screen);
// Gives the layer the box: its bitmap, start place and opacity.
void placeBox(BitmapLayer &layer, DrawnBox box);

// Prepares a layer for a new text: drawBox, then placeBox.
void RenderLayer(BitmapLayer &layer, const QString &text, const BoxStyle &style, int animKind, int alfa,
                 QSize screen);

} // namespace saver
