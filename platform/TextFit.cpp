#include "platform/TextFit.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace platform {

FittedText fitText(const QString &text, const QFont &font, const QTextOption &option, QSize box)
{
    // Line breaks as QPainter reads them.
    QString lines = text;
    lines.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(lines, font);
    layout.setTextOption(option);
    layout.beginLayout();
    // Each line below the leading, on a whole pixel, as QPainter places them.
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = 0;
    int count = 0;
    int lastStart = 0;
    bool cut = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        const qreal top = std::ceil(height + leading);
        if (count > 0 && top + line.height() > box.height()) {
            cut = true;
            break;
        }
        height = top + line.height();
        lastStart = line.textStart();
        ++count;
    }
    layout.endLayout();
    if (!cut)
        return {lines, count};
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
    return {lines.left(lastStart) + last, count};
}

} // namespace platform
