/*
 * Tests the box layout rules: half-to-even rounding, the fit of a font size to width and height
 * goals, the sizes the fit probes, where each kind of box starts and comes to rest, and that no
 * box grows beyond the screen. Text measurement comes in as a callback from point size to extent.
 * Each row therefore fixes the extent by formula instead of by a font. One test checks fitFont
 * against a plain scan of every size over many screens and growth rates.
 */
#include "screensaver/display/BoxLayout.h"

#include <gtest/gtest.h>

using namespace saver;

namespace {

// On this screen the rows rest on A = round(2 × 1024 / 3) = 683, a wrap width of round(682.667 −
// 100) = 583, a width goal of A − 150 = 533 and a height goal of round(768 / 2) − 190 = 194.
const QSize Screen1024(1024, 768);

MeasureText constantExtent(QSize extent)
{
    // Every size measures the same, so the goals are met either at 14 points or at no size, and in
    // that case the fit ends at 60.
    return [extent](int) { return extent; };
}

} // namespace

TEST(BoxLayout, RoundsHalvesToEven)
{
    // 682.667 is 2 × 1024 / 3 and 582.667 is that less 100. The halves 384.5, 385.5, 2.5 and −1.5
    // go to their even neighbour, and −0.4 goes to 0.
    const struct { double x; int expected; } rows[] = {
        {682.667, 683}, {582.667, 583}, {384.5, 384}, {385.5, 386}, {2.5, 2}, {-1.5, -2}, {-0.4, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.x);
        EXPECT_EQ(roundHalfEven(row.x), row.expected);
    }
}

// On 1024 x 768 the text wraps beyond 583 pixels (A = 683 less 100), counts a
// line per 583 pixels, and the growth stops once it is 533 wide and 194 high.
TEST(BoxLayout, FontFitOnA1024By768Screen)
{
    // Text wider than 583 takes width / 583 + 1 lines at the full width 683: 584 and 1165 give 2
    // lines, 40 high, and 1166 gives 3. In the last row 28 points measure 2400 wide, which is 5
    // lines of 42, so 210 high. That is the first height at or over 194, since 26 points give 4
    // lines of 39, only 156.
    const struct {
        const char *name;
        QSize screen;
        MeasureText measure;
        int pointSize;
        QSize text;
    } rows[] = {
        {"both goals met at once", Screen1024, constantExtent({533, 194}), 14, {533, 194}},
        {"one pixel short of the width goal", Screen1024, constantExtent({532, 194}), 60, {532, 194}},
        {"one pixel short of the height goal", Screen1024, constantExtent({533, 193}), 60, {533, 193}},
        {"odd height: half of 769 rounds to 384", QSize(1024, 769), constantExtent({533, 194}), 14, {533, 194}},
        {"583 wide is still one line", Screen1024, constantExtent({583, 20}), 60, {583, 20}},
        {"584 wide is two lines of the full width", Screen1024, constantExtent({584, 20}), 60, {683, 40}},
        {"1165 wide is two lines", Screen1024, constantExtent({1165, 20}), 60, {683, 40}},
        {"1166 wide is three lines", Screen1024, constantExtent({1166, 20}), 60, {683, 60}},
        {"1200 wide counts as three lines of the full width", Screen1024, constantExtent({1200, 20}), 60,
         {683, 60}},
        {"three letters never reach the height goal", Screen1024, [](int pt) { return QSize(2 * pt, 3 * pt / 2); },
         60, {120, 90}},
        {"1200 pixels at 14 points: three lines, growing to the height goal", Screen1024,
         [](int pt) { return QSize(1200 * pt / 14, 3 * pt / 2); }, 28, {683, 210}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const FontFit fit = fitFont(row.screen, row.measure);
        EXPECT_EQ(fit.pointSize, row.pointSize);
        EXPECT_EQ(fit.text, row.text);
    }
}

TEST(BoxLayout, SizesTriesAndTextRect)
{
    std::vector<int> sizesTried;
    // 36 points give 6 lines of 54 and meet the goals, 24 give 4 lines of 36 = 144 and fail, 30
    // meet, 28 meet and 26 fail, so 28 is chosen. The box is the 683 × 210 text grown by 180 × 60.
    // Its text rectangle sits 50 in from the sides and 30 from the top.
    const BoxLayout layout = layoutBox(Screen1024, 1, 140, [&](int pt) {
        sizesTried.push_back(pt);
        return QSize(1200 * pt / 14, 3 * pt / 2);
    });
    // 60 meets both goals; halving the sizes from 14 on finds 28 the first.
    EXPECT_EQ(sizesTried, (std::vector<int>{60, 36, 24, 30, 28, 26}));
    EXPECT_EQ(layout.size, QSize(863, 270));
    EXPECT_EQ(layout.textRect, QRect(50, 30, 763, 210));

    sizesTried.clear();
    fitFont(Screen1024, [&](int pt) { sizesTried.push_back(pt); return QSize(10, 10); });
    EXPECT_EQ(sizesTried, (std::vector<int>{60}));   // short of the goals at the largest size: at every size
}

// The fit is the first size from 14 to 60 points, in steps of 2, at which the
// text meets both goals (else 60), as trying every size in turn finds it.
TEST(BoxLayout, FontFitFindsTheFirstSizeThatMeetsBothGoals)
{
    // A plain scan of every even size with the rules written out. fitFont probes fewer sizes and
    // must still agree with it.
    const auto everySize = [](QSize screen, const MeasureText &measure) {
        const int A = roundHalfEven(2.0 * screen.width() / 3.0);
        // qMax keeps the divisor at least 1 where round(2w / 3 − 100) would be 0 or less, on a
        // screen about 150 pixels wide or narrower.
        const int wrapWidth = qMax(1, roundHalfEven(2.0 * screen.width() / 3.0 - 100));
        // On 320 × 200 this is 100 − 190 = −90, so any height meets it there.
        const int heightGoal = roundHalfEven(screen.height() / 2.0) - 190;
        FontFit fit;
        for (fit.pointSize = 14;; fit.pointSize += 2) {
            const TextExtent line = measure(fit.pointSize);
            fit.text = QSize(line.width, int(line.lineHeight));
            if (fit.text.width() > A - 100)
                fit.text = QSize(A, fit.text.height() * (fit.text.width() / wrapWidth + 1));
            // 60 ends the scan whether or not the goals are met.
            if (fit.pointSize >= 60 || (fit.text.width() >= A - 150 && fit.text.height() >= heightGoal))
                return fit;
        }
    };
    const QSize screens[] = {{1024, 768}, {1920, 1080}, {800, 600}, {3840, 2160}, {320, 200}};
    for (const QSize screen : screens) {
        // Widths of 1, 8, … 113 pixels a point and heights of 1, 1.5 and 1.9 times the size give
        // extents that grow with the size at many rates.
        for (int widthPerPoint = 1; widthPerPoint <= 120; widthPerPoint += 7) {
            for (const int heightPercent : {100, 150, 190}) {
                SCOPED_TRACE(testing::Message() << screen.width() << " x " << screen.height() << ", "
                                                << widthPerPoint << " px a point wide, " << heightPercent << " %");
                const MeasureText measure = [&](int pt) {
                    return QSize(widthPerPoint * pt, pt * heightPercent / 100);
                };
                const FontFit expected = everySize(screen, measure);
                const FontFit fit = fitFont(screen, measure);
                EXPECT_EQ(fit.pointSize, expected.pointSize);
                EXPECT_EQ(fit.text, expected.text);
            }
        }
    }
}

TEST(BoxLayout, StartPlacesAndTargets)
{
    const QSize box(400, 100);
    EXPECT_EQ(boxTarget(Box::Word, Screen1024, box), QPoint(312, 51));
    EXPECT_EQ(boxTarget(Box::Translation, Screen1024, box), QPoint(312, 592));   // 692 - 100
    EXPECT_EQ(boxTarget(Box::Word, Screen1024, QSize(401, 100)).x(), 312);       // 512 - 200

    // Kinds 1 to 4 start the word box at x −150, at x 1024 − 150, at y −50 and at y 768 − 50, each
    // with the alpha passed in. Kind 5 starts at its target with alpha 0. Kinds 11 to 15 do the
    // same on the translation box's row, y 592.
    const struct { int kind; QPoint start; int alpha; } rows[] = {
        {1, {-150, 51}, 140}, {2, {874, 51}, 140}, {3, {312, -50}, 140}, {4, {312, 718}, 140}, {5, {312, 51}, 0},
        {11, {-150, 592}, 140}, {12, {874, 592}, 140}, {13, {312, -50}, 140}, {14, {312, 718}, 140},
        {15, {312, 592}, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.kind);
        const BoxStart start = boxStart(row.kind, Screen1024, box, 140);
        EXPECT_EQ(start.topLeft, row.start);
        EXPECT_EQ(start.masterAlpha, row.alpha);
    }
}

// A text of 10,000 characters: a box of every kind comes to rest within the
// screen, whatever the text measures.
TEST(BoxLayout, ABoxNeverGrowsBeyondTheScreen)
{
    // At 14 points the word is over 93,000 pixels wide, so only maxBoxHeight bounds the box.
    const MeasureText longWord = [](int pt) { return QSize(10000 * pt * 2 / 3, 3 * pt / 2); };
    for (const QSize screen : {Screen1024, QSize(1280, 800), QSize(640, 480)}) {
        for (const int kind : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}) {
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << " kind " << kind);
            const BoxLayout layout = layoutBox(screen, kind, 140, longWord);
            // The rectangle the box occupies once it reaches its target.
            const QRect atRest(boxTarget(boxOfKind(kind), screen, layout.size), layout.size);
            EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(atRest)) << atRest.top() << " " << atRest.bottom();
            EXPECT_EQ(layout.size.height(), maxBoxHeight(boxOfKind(kind), screen)) << "the whole height is used";
            EXPECT_EQ(layout.textRect, boxTextRect(layout.size));
        }
    }
    EXPECT_EQ(maxBoxHeight(Box::Word, Screen1024), 717);          // 768 - 51
    EXPECT_EQ(maxBoxHeight(Box::Translation, Screen1024), 692);   // 768 - 76
}
