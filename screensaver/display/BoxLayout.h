#pragma once

#include "platform/TextFit.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <functional>

// Where a text box goes and how large it is, as plain arithmetic over the
// screen size and a text measurement, so that it can be checked without fonts.
// "AnimKind" tells how the entering box moves: 1 from the left, 2 from the
// right, 3 from above, 4 from below, 5 fading in at its place, all for the word
// box; 11 to 15 the same five for the translation box.
namespace saver {

enum class Box { Word, Translation };

inline Box boxOfKind(int animKind)
{
    return animKind > 10 ? Box::Translation : Box::Word;
}

// x taken to the nearest integer, halves to the even neighbour.
int roundHalfEven(double x);

// The text set as one line: its width in pixels and what the height of
// several such lines follows from.
struct TextExtent
{
    TextExtent() = default;
    // A line of whole pixels, as a fixed test measure gives it.
    TextExtent(QSize size) : width(size.width()), lineHeight(size.height()) {}
    TextExtent(int width, qreal lineHeight, qreal leading) : width(width), lineHeight(lineHeight), leading(leading) {}

    int width = 0;
    qreal lineHeight = 0;   // ascent and descent
    qreal leading = 0;      // the space the font puts above each line
};

// The box is sized by the same line height as the text is cut by
// (platform::linesHeight), so that a text the box was sized for fits it whole.
using platform::linesHeight;
inline int linesHeight(const TextExtent &extent, int lines)
{
    return linesHeight(extent.lineHeight, extent.leading, lines);
}

// The text measured at a font size in points.
using MeasureText = std::function<TextExtent(int pointSize)>;

struct FontFit
{
    int pointSize = 0;
    QSize text;   // the measured extent, widened and heightened when it wraps
};

// The font sizes a box is fitted at, in points.
inline constexpr int SmallestPointSize = 14;
inline constexpr int LargestPointSize = 60;
inline constexpr int PointSizeStep = 2;

// The font grows from 14 to at most 60 points in steps of 2 until the text,
// counted as wrapped onto several lines once it is wider than two thirds of the
// screen less 100, is at least that width less 50 wide and half the screen
// height less 190 high.
FontFit fitFont(QSize screen, const MeasureText &measure);

// The bitmap around the fitted text: a margin of 90 pixels on each side and 30
// above and below.
QSize boxSize(const FontFit &fit);

// The tallest box that stays on the screen at its resting place: the word box
// from its top to the screen's bottom, the translation box from the screen's
// top to its bottom. A longer text is cut to fit (Bitmap32::fitText).
int maxBoxHeight(Box box, QSize screen);

// The place where an entering box comes to rest: centred, the word box at a
// fifteenth of the height from the top, the translation box a tenth of the
// height above the bottom.
QPoint boxTarget(Box box, QSize screen, QSize size);

struct BoxStart
{
    QPoint topLeft;
    int masterAlpha = 0;
};

// Where a box of the kind starts and with which opacity (alfa, or 0 when it fades in).
BoxStart boxStart(int animKind, QSize screen, QSize size, int alfa);

// The rectangle of the bitmap that the text is written into.
QRect boxTextRect(QSize size);

struct BoxLayout
{
    int pointSize = 0;
    QSize size;
    BoxStart start;
    QRect textRect;
};

BoxLayout layoutBox(QSize screen, int animKind, int alfa, const MeasureText &measure);

} // namespace saver
