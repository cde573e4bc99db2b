#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace platform {

int linesHeight(qreal lineHeight, qreal leading, int lines)
{
    qreal height = 0;
    for (int i = 0; i < lines; ++i)
        height = std::ceil(height + leading) + lineHeight;
    return int(std::ceil(height));
}

FittedText fitText(const QString &text, const QFont &font, const QTextOption &option, QSize box)
{
    // Line breaks as QPainter reads them.
    QString lines = text;
    lines.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    layout.setTextOption(option);
    layout.beginLayout();
    const qreal leading = QFontMetricsF(font).leading();
    qreal tallest = 0;
    int count = 0;
    int lastStart = 0;
    bool cut = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        tallest = std::max(tallest, line.height());
        if (count > 0 && linesHeight(tallest, leading, count + 1) > box.height()) {
            cut = true;
            break;
        }
        lastStart = line.textStart();
        ++count;
    }
    layout.endLayout();
    if (!cut)
        return {lines, count, false};
    // The last line that fits ends in the mark, within the line's width (less
    // a pixel, so that it cannot wrap again where the two measures round apart).
    QString last = lines.mid(lastStart);
    if (const qsizetype lineBreak = last.indexOf(QChar::LineSeparator); lineBreak >= 0)
        last.truncate(lineBreak);
    const QFontMetricsF metrics(font);
    const qreal width = box.width() - 1;
    const QString mark(QChar(0x2026));
    last = metrics.elidedText(last, Qt::ElideRight, width);
    if (!last.endsWith(mark)) {
        // The line fits whole (what follows it is cut): the mark goes after it.
        while (!last.isEmpty() && (last.back().isSpace() || metrics.horizontalAdvance(last + mark) > width))
            last.chop(1);
        last += mark;
    }
    return {lines.left(lastStart) + last, count, true};
}

} // namespace platform
