#include "panel/display/WordLayout.h"

namespace panel {

FittedText fitText(const TextMeasurer &measurer, const QString &face, const QString &text, int maxWidth,
                   int halfHeight, const FontChoice &previous)
{
    FittedText fitted;
    fitted.font = previous;
    int height = 5;
    while (fitted.extent.width() < maxWidth - 15 && fitted.extent.height() < halfHeight - 15) {
        ++height;
        fitted.font = {face, height};
        fitted.extent = measurer.extent(face, height, text);
        fitted.fitted = true;
    }
    return fitted;
}

WordLayout layoutWords(const TextMeasurer &measurer, QSize client, const QString &word, const QString &translation,
                       const QString &face1, const QString &face2, const FontChoice &previous)
{
    const int w = client.width();
    const int h = client.height();
    WordLayout layout;
    layout.maxTextWidth = w - ToolBarColumn;
    layout.halfHeight = h / 2;
    layout.lineFrom = {2, h / 2};
    layout.lineTo = {w - 2, h / 2};

    layout.word = fitText(measurer, face1, word, layout.maxTextWidth, layout.halfHeight, previous);
    const QSize wordSize = layout.word.extent;
    layout.wordAt = {(w - wordSize.width() - ToolBarColumn) / 2 + 2, (layout.halfHeight - wordSize.height()) / 2};

    layout.translation = fitText(measurer, face2, translation, layout.maxTextWidth, layout.halfHeight,
                                 layout.word.font);
    const QSize transSize = layout.translation.extent;
    layout.translationAt = {(w - transSize.width() - ToolBarColumn) / 2 + 2,
                            layout.halfHeight + (layout.halfHeight - transSize.height()) / 2};
    return layout;
}

} // namespace panel
