#pragma once

#include <QSize>
#include <QtGlobal>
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
    bool cut = false;   // it did not fit whole
};

// The height of `lines` lines set one below the other as QPainter sets them:
// each starts on a whole pixel below the leading. Boxes are sized by it and
// texts are cut by it, so that a text a box was sized for fits it whole.
int linesHeight(qreal lineHeight, qreal leading, int lines);

// The text as QPainter::drawText writes it into a box of that size in that
// font, wrapped as the option says; the lines that fit are counted as
// linesHeight counts them, at the height of the tallest.
FittedText fitText(const QString &text, const QFont &font, const QTextOption &option, QSize box);

} // namespace platform
