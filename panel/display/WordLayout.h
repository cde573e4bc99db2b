#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

// Where the panel draws its two lines and in which font size: each text grows
// one pixel at a time until it fills its half of the panel, left of the tool
// bar's column.
namespace panel {

// Measures one line of text in a face at a character height in pixels.
class TextMeasurer
{
public:
    virtual ~TextMeasurer() = default;
    virtual QSize extent(const QString &face, int pixelHeight, const QString &text) const = 0;
    // The text cut at its end with "…" so that its extent is at most width wide.
    virtual QString elided(const QString &face, int pixelHeight, const QString &text, int width) const = 0;
};

struct FontChoice
{
    QString face;
    int pixelHeight = 14;   // the base font
};

struct FittedText
{
    FontChoice font;
    QSize extent{0, 0};   // (0, 0) when no step was tried
    bool fitted = false;
    QString shown;        // the text, or its cut form
};

inline constexpr int ToolBarColumn = 28;

// The font grown from 6 pixels, one pixel at a time, while the text is
// narrower than maxWidth - 15 and lower than halfHeight - 15: the first height
// at which it no longer is. When not even one step runs (a tiny panel), the
// previous font stays and the extent is (0, 0). A text too wide for its half
// already at 6 pixels is cut at its end with "…" to fit between the left
// margin and the tool bar.
FittedText fitText(const TextMeasurer &measurer, const QString &face, const QString &text, int maxWidth,
                   int halfHeight, const FontChoice &previous);

struct WordLayout
{
    int maxTextWidth = 0;
    int halfHeight = 0;
    FittedText word;
    FittedText translation;
    QPoint wordAt;
    QPoint translationAt;
    QPoint lineFrom;   // the middle line, end point excluded
    QPoint lineTo;
};

// The layout of both texts in a client area of the given size; previous is the
// font the last drawing ended with (the translation's).
WordLayout layoutWords(const TextMeasurer &measurer, QSize client, const QString &word, const QString &translation,
                       const QString &face1, const QString &face2, const FontChoice &previous);

} // namespace panel
