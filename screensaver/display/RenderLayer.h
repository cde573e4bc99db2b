#pragma once

#include "screensaver/display/LayeredImage.h"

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

// Prepares a layer for a new text: fits the bold font to the text and the
// screen, sizes the bitmap around it, fills it with the box colour, frames it
// and writes the text in the text colour, and puts the layer at the start
// place and opacity of animKind (alfa, or 0 when it fades in).
void RenderLayer(BitmapLayer &layer, const QString &text, const BoxStyle &style, int animKind, int alfa,
                 QSize screen);

} // namespace saver
