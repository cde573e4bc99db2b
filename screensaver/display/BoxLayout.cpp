#include "screensaver/display/BoxLayout.h"

#include <QtGlobal>

#include <cmath>

namespace saver {

int roundHalfEven(double x)
{
    const double below = std::floor(x);
    const double fraction = x - below;
    if (fraction > 0.5)
        return int(below) + 1;
    if (fraction < 0.5)
        return int(below);
    return std::fmod(below, 2.0) == 0.0 ? int(below) : int(below) + 1;
}

FontFit fitFont(QSize screen, const MeasureText &measure)
{
    const int W = screen.width();
    const int H = screen.height();
    const int A = roundHalfEven(2.0 * W / 3.0);
    // Guarded so that an absurdly narrow screen cannot divide by zero.
    const int wrapWidth = qMax(1, roundHalfEven(2.0 * W / 3.0 - 100));
    const int heightGoal = roundHalfEven(H / 2.0) - 190;

    // The box's text at a size, wrapped once it is too wide for one line.
    const auto extentAt = [&](int pointSize) {
        const TextExtent line = measure(pointSize);
        if (line.width > A - 100)
            return QSize(A, linesHeight(line, line.width / wrapWidth + 1));
        return QSize(line.width, linesHeight(line, 1));
    };
    const auto goalsMet = [&](QSize extent) { return extent.width() >= A - 150 && extent.height() >= heightGoal; };

    // The sizes from 14 to 60 points in steps of 2: the first that meets both
    // goals, or 60. A text grows with its font, so that first size is found
    // in a few measurements instead of up to 24, each new size costing a font
    // look-up, the largest part of the first word's set-up: 60 first, as a
    // text that misses the goals there (most words) misses them at every
    // size, then halving the range.
    constexpr int Smallest = SmallestPointSize, Largest = LargestPointSize, Step = PointSizeStep;
    int low = 0, high = (Largest - Smallest) / Step;   // indices
    const QSize atLargest = extentAt(Largest);
    if (!goalsMet(atLargest))
        return {Largest, atLargest};
    QSize atHigh = atLargest;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QSize extent = extentAt(Smallest + middle * Step);
        if (goalsMet(extent)) {
            high = middle;
            atHigh = extent;
        } else {
            low = middle + 1;
        }
    }
    return {Smallest + high * Step, atHigh};
}

QSize boxSize(const FontFit &fit)
{
    return QSize(fit.text.width() + 180, fit.text.height() + 60);
}

int maxBoxHeight(Box box, QSize screen)
{
    const int H = screen.height();
    return box == Box::Word ? H - H / 15 : H - H / 10;
}

QPoint boxTarget(Box box, QSize screen, QSize size)
{
    const int W = screen.width();
    const int H = screen.height();
    const int left = W / 2 - size.width() / 2;
    return box == Box::Word ? QPoint(left, H / 15) : QPoint(left, H - H / 10 - size.height());
}

BoxStart boxStart(int animKind, QSize screen, QSize size, int alfa)
{
    const int W = screen.width();
    const int H = screen.height();
    const QPoint target = boxTarget(boxOfKind(animKind), screen, size);
    switch (animKind % 10) {
    case 1:
        return {QPoint(-150, target.y()), alfa};
    case 2:
        return {QPoint(W - 150, target.y()), alfa};
    case 3:
        return {QPoint(target.x(), -50), alfa};
    case 4:
        return {QPoint(target.x(), H - 50), alfa};
    default:
        return {target, 0};
    }
}

QRect boxTextRect(QSize size)
{
    return QRect(QPoint(50, 30), QPoint(size.width() - 50 - 1, size.height() - 30 - 1));
}

BoxLayout layoutBox(QSize screen, int animKind, int alfa, const MeasureText &measure)
{
    BoxLayout layout;
    const FontFit fit = fitFont(screen, measure);
    layout.pointSize = fit.pointSize;
    layout.size = boxSize(fit);
    layout.size.setHeight(qMin(layout.size.height(), maxBoxHeight(boxOfKind(animKind), screen)));
    layout.start = boxStart(animKind, screen, layout.size, alfa);
    layout.textRect = boxTextRect(layout.size);
    return layout;
}

} // namespace saver
