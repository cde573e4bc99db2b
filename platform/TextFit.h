#pragma once

#include <QSize>
#include <QString>

class QFont;
class QTextOption;

// DrawText's cut with an ellipsis: a text too long for its box shows the lines
// that fit, the last of them ending in "…", so that a cut is never silent.
namespace platform {

struct FittedText
{
    QString text;    // line breaks as QPainter reads them (U+2028)
    int lines = 0;   // lines it is written in
};

// The text as QPainter::drawText writes it into a box of that size in that
// font, wrapped as the option says.
FittedText fitText(const QString &text, const QFont &font, const QTextOption &option, QSize box);

} // namespace platform
