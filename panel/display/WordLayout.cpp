#include "panel/display/WordLayout.h"

#include <map>

namespace panel {

FittedText fitText(const TextMeasurer &measurer, const QString &face, const QString &text, int maxWidth,
                   int halfHeight, const FontChoice &previous)
{
    FittedText fitted;
    fitted.font = previous;
    fitted.shown = text;
    const auto fits = [&](QSize extent) { return extent.width() < maxWidth - 15 && extent.height() < halfHeight - 15; };
    if (!fits(fitted.extent)) {
        // No fitting step: the previous font, drawn from the middle of the
        // text column on (its extent stays unmeasured), cut with "…" before
        // the tool bar's column rather than run on under it.
        const int room = qMax(0, maxWidth - (maxWidth / 2 + 2));
        fitted.shown = measurer.elided(previous.face, previous.pixelHeight, text, room);
        return fitted;
    }

    // The first height from 6 pixels up at which the text no longer fits, as
    // growing one pixel at a time finds it (a text's extent grows with its
    // height), with a few measurements instead of one per pixel.
    std::map<int, QSize> measured;
    const auto extentAt = [&](int height) {
        auto it = measured.find(height);
        if (it == measured.end())
            it = measured.emplace(height, measurer.extent(face, height, text)).first;
        return it->second;
    };
    constexpr int Smallest = 6;
    constexpr int Largest = 1 << 14;
    int fitting = Smallest - 1;   // the largest height known to fit (none tried yet)
    int failing = Smallest;
    while (failing < Largest && fits(extentAt(failing))) {
        fitting = failing;
        failing *= 2;
    }
    while (failing - fitting > 1) {
        const int middle = fitting + (failing - fitting) / 2;
        if (fits(extentAt(middle)))
            fitting = middle;
        else
            failing = middle;
    }
    fitted.font = {face, failing};
    fitted.extent = extentAt(failing);
    fitted.fitted = true;
    // Drawn centred between the left margin and the tool bar, a text wider
    // than this would run out of its half at both ends.
    const int room = maxWidth - 4;
    if (failing == Smallest && fitted.extent.width() > room) {
        fitted.shown = measurer.elided(face, Smallest, text, room);
        fitted.extent = measurer.extent(face, Smallest, fitted.shown);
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
