/*
 * Checks fitText and layoutWords with a measurer whose sizes follow from the character count and
 * the height, so each expected height can be worked out by hand. WordPicture is checked with Qt's
 * real metrics by counting pixels in the rendered image. The fake records how many measurements it
 * was asked for and with which faces, so a test can tell whether fitting ran and how many steps it
 * took.
 */
#include "panel/display/WordLayout.h"
#include "panel/display/WordPicture.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

// Each character is half the height wide; the line is as high as the height.
class FakeMeasurer : public TextMeasurer
{
public:
    QSize extent(const QString &face, int pixelHeight, const QString &text) const override
    {
        ++calls;
        faces.push_back(face);
        // Integer division: "cat" at 25 pixels is 3 * 25 / 2 = 37 wide.
        return {int(text.size()) * pixelHeight / 2, pixelHeight};
    }
    QString elided(const QString &, int pixelHeight, const QString &text, int width) const override
    {
        // As many whole characters as fit; when some are cut, the last of them gives way to the
        // mark, and a width below one character gives an empty text.
        const int characters = width / (pixelHeight / 2);
        if (characters >= text.size())
            return text;
        return characters < 1 ? QString() : text.left(characters - 1) + QChar(0x2026);
    }
    mutable int calls = 0;
    mutable std::vector<QString> faces;
};

const FontChoice Base{QStringLiteral("MS Shell Dlg"), 14};

TEST(WordLayoutTest, ShortWordsStopAtTheHeightLimitAndLongOnesAtTheWidthLimit)
{
    FakeMeasurer measurer;
    // 300 x 80: width limit 257, height limit 25.
    const WordLayout layout = layoutWords(measurer, {300, 80}, QStringLiteral("cat"),
                                          QStringLiteral("a rather long translation text"), QStringLiteral("Face1"),
                                          QStringLiteral("Face2"), Base);
    // 300 less the tool bar's column of 28.
    EXPECT_EQ(layout.maxTextWidth, 272);
    EXPECT_EQ(layout.halfHeight, 40);
    EXPECT_EQ(layout.lineFrom, QPoint(2, 40));
    EXPECT_EQ(layout.lineTo, QPoint(298, 40));

    // Heights 6, 7, ... until cy reaches 25.
    EXPECT_EQ(layout.word.font.pixelHeight, 25);
    EXPECT_EQ(layout.word.font.face, QLatin1String("Face1"));
    EXPECT_EQ(layout.word.extent, QSize(37, 25));
    EXPECT_EQ(layout.wordAt, QPoint((272 - 37) / 2 + 2, (40 - 25) / 2));

    // 30 characters: the width reaches 257 at height 18 (30 * 18 / 2 = 270).
    EXPECT_EQ(layout.translation.font.pixelHeight, 18);
    EXPECT_EQ(layout.translation.font.face, QLatin1String("Face2"));
    EXPECT_EQ(layout.translation.extent, QSize(270, 18));
    EXPECT_EQ(layout.translationAt, QPoint((272 - 270) / 2 + 2, 40 + (40 - 18) / 2));
    // The search measures 6, 12, 24, 48, 36, 30, 27 and 25 for the word, and 6, 12, 24, 18, 15, 16
    // and 17 for the translation: 15 measurements against 33 for a pixel-by-pixel climb.
    EXPECT_LT(measurer.calls, (25 - 5) + (18 - 5)) << "fewer measurements than one per pixel";
}

// The result of growing one pixel at a time, for any text and panel.
TEST(WordLayoutTest, TheFitIsTheFirstHeightThatNoLongerFits)
{
    FakeMeasurer measurer;
    for (const QString &text : {QStringLiteral("a"), QStringLiteral("word"), QStringLiteral("a much longer translation")}) {
        for (const QSize client : {QSize(300, 80), QSize(44, 32), QSize(1920, 1080), QSize(2000, 40), QSize(60, 900)}) {
            const FittedText fitted = fitText(measurer, QStringLiteral("F"), text, client.width() - ToolBarColumn,
                                              client.height() / 2, Base);
            // The reference is that climb itself: it starts below the smallest height with an
            // empty extent, so 6 is the first height measured.
            int height = 5;
            QSize extent(0, 0);
            while (extent.width() < client.width() - ToolBarColumn - 15 && extent.height() < client.height() / 2 - 15)
                extent = measurer.extent(QStringLiteral("F"), ++height, text);
            EXPECT_EQ(fitted.font.pixelHeight, height) << text.toStdString() << " " << client.width() << "x" << client.height();
            // A text cut to fit has the extent of what is left.
            EXPECT_EQ(fitted.extent, fitted.shown == text ? extent : measurer.extent(QStringLiteral("F"), height, fitted.shown));
        }
    }
}

TEST(WordLayoutTest, TinyPanelsKeepThePreviousFont)
{
    struct Case
    {
        QSize client;
        bool fits;
    };
    // The limits are exact: 43 wide gives 15 - 15 = 0, and 0 < 0 is false, while 44 gives 1; a
    // height of 31 halves to 15, and 32 halves to 16.
    const Case cases[] = {{{43, 200}, false}, {{200, 31}, false}, {{44, 200}, true}, {{200, 32}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
        FakeMeasurer measurer;
        const FontChoice previous{QStringLiteral("Old"), 9};
        const WordLayout layout = layoutWords(measurer, c.client, QStringLiteral("w"), QStringLiteral("t"),
                                              QStringLiteral("F1"), QStringLiteral("F2"), previous);
        EXPECT_EQ(layout.word.fitted, c.fits);
        if (!c.fits) {
            // Fitting stops on the empty extent before any measurement.
            EXPECT_EQ(measurer.calls, 0);
            EXPECT_EQ(layout.word.font.face, QLatin1String("Old"));
            // The translation inherits the word's font, here still the previous one.
            EXPECT_EQ(layout.translation.font.pixelHeight, 9);
            EXPECT_EQ(layout.word.extent, QSize(0, 0));
        }
    }
}

// Unfitted, a text is cut with "…" where the previous font would run it under
// the tool bar's column.
TEST(WordLayoutTest, TinyPanelsCutTheTextBeforeTheToolBar)
{
    const FontChoice previous{QStringLiteral("Old"), 10};   // 5 pixels a character
    for (const QSize client : {QSize(43, 200), QSize(40, 30), QSize(200, 31), QSize(20, 20)}) {
        SCOPED_TRACE(testing::Message() << client.width() << "x" << client.height());
        FakeMeasurer measurer;
        const QString text(30, u'm');
        const WordLayout layout =
            layoutWords(measurer, client, text, QStringLiteral("t"), QStringLiteral("F1"), QStringLiteral("F2"), previous);
        ASSERT_FALSE(layout.word.fitted);
        const int drawnWidth = int(layout.word.shown.size()) * 5;
        // At 43 wide the room is 15 - 9 = 6 pixels, so the word becomes the mark alone, 5 pixels
        // at x 9, and 14 ≤ 15; at 20 wide wordAt.x is -2 and the room is 0, hence the qMax.
        EXPECT_LE(layout.wordAt.x() + drawnWidth, qMax(layout.wordAt.x(), client.width() - ToolBarColumn));
        EXPECT_TRUE(layout.word.shown.isEmpty() || layout.word.shown.endsWith(QChar(0x2026)))
            << layout.word.shown.toStdString();
        // At 43 wide, 6 pixels of room hold the 5-pixel "t"; at 40 wide the room is 12 - 8 = 4,
        // and even "t" is cut away.
        if (client.width() >= 43) {
            EXPECT_EQ(layout.translation.shown, QStringLiteral("t")) << "a text that fits stays whole";
        }
    }
}

// A text too wide at the smallest font ends with "…" inside its half, left of
// the tool bar's column; one that fits at some height stays whole.
TEST(WordLayoutTest, ATextTooWideAtTheSmallestFontIsCutWithAMark)
{
    struct Case
    {
        const char *name;
        int characters;   // 3 pixels each at the smallest font
        QSize client;
        bool cut;
        int pixelHeight;
    };
    // At 44 wide the fit limit is 16 - 15 = 1, so the empty extent still fits and fitting runs;
    // the room of 12 pixels holds four 3-pixel characters, which are three plus the mark.
    const Case cases[] = {
        // 300 x 80: 268 pixels of room between the margin and the tool bar;
        // the fit stops at 6 pixels from a width of 257 on.
        {"grows beyond 6 pixels", 85, {300, 80}, false, 7},
        {"stops at 6 pixels, within the room", 89, {300, 80}, false, 6},
        {"one more than the room holds", 90, {300, 80}, true, 6},
        {"ten thousand", 10000, {300, 80}, true, 6},
        {"ten thousand in a wide panel", 10000, {1920, 200}, true, 6},
        {"narrow panel", 40, {60, 80}, true, 6},
        {"the narrowest panel that fits", 40, {44, 80}, true, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeMeasurer measurer;
        const QString text(c.characters, u'm');
        const WordLayout layout = layoutWords(measurer, c.client, text, text, QStringLiteral("F1"),
                                              QStringLiteral("F2"), Base);
        for (const auto &[fitted, at] : {std::pair{layout.word, layout.wordAt},
                                         std::pair{layout.translation, layout.translationAt}}) {
            EXPECT_EQ(fitted.font.pixelHeight, c.pixelHeight);
            EXPECT_EQ(fitted.shown.endsWith(QChar(0x2026)), c.cut) << fitted.shown.size();
            if (!c.cut) {
                EXPECT_EQ(fitted.shown, text);
                continue;
            }
            // A cut text is measured again at 6 pixels: with 90 characters, 268 / 3 = 89, which is
            // 88 characters plus the mark, 267 wide.
            EXPECT_EQ(fitted.extent, measurer.extent(QString(), 6, fitted.shown));
            EXPECT_LE(fitted.extent.width(), layout.maxTextWidth - 4);
            EXPECT_GE(at.x(), 2);
            // For that text, x = (300 - 267 - 28) / 2 + 2 = 4, and 4 + 267 = 271 ≤ 272.
            EXPECT_LE(at.x() + fitted.extent.width(), c.client.width() - ToolBarColumn);
        }
    }
}

TEST(WordPictureTest, ATenThousandCharacterWordStaysLeftOfTheToolBar)
{
    QtTextMeasurer measurer;
    WordPicture picture(measurer);
    // The same colour as WordPicture's default background.
    const QRgb Background = qRgb(0x80, 0x00, 0xff);
    picture.setColors(Qt::white, QColor(Background));
    const QString word(10000, u'w');
    picture.render({300, 80}, word, QStringLiteral("Wort"));
    EXPECT_TRUE(picture.layout().word.shown.endsWith(QChar(0x2026)));
    int left = 0;
    int underToolBar = 0;
    // Only the upper half, where the word is drawn; the middle line at y 40 is outside the count.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 300; ++x) {
            if (picture.image().pixel(x, y) != Background)
                ++(x < 300 - ToolBarColumn ? left : underToolBar);
        }
    }
    EXPECT_GT(left, 100);
    EXPECT_EQ(underToolBar, 0);
    // Its start is drawn: the first column of text lies near the left margin.
    int firstColumn = 300;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < firstColumn; ++x) {
            if (picture.image().pixel(x, y) != Background)
                firstColumn = x;
        }
    }
    EXPECT_LT(firstColumn, 20);
}

TEST(WordPictureTest, TheBufferFollowsTheWindowSize)
{
    QtTextMeasurer measurer;
    WordPicture picture(measurer);
    picture.setColors(Qt::white, QColor(0x80, 0x00, 0xff));
    picture.render({300, 80}, QStringLiteral("word"), QStringLiteral("Wort"));
    EXPECT_EQ(picture.image().size(), QSize(300, 80));
    picture.render({1000, 600}, QStringLiteral("word"), QStringLiteral("Wort"));
    ASSERT_EQ(picture.image().size(), QSize(1000, 600));
    // A corner pixel under the tool bar's column shows the background, so the enlarged buffer was
    // filled all over.
    EXPECT_EQ(picture.image().pixel(995, 595), qRgb(0x80, 0x00, 0xff));
    // The middle line at y 300 runs from x 2 to x 997.
    EXPECT_EQ(picture.image().pixel(500, 300), qRgb(0, 0, 0)) << "the middle line";
    // Both texts are drawn in the text colour, somewhere in their halves.
    int upper = 0;
    int lower = 0;
    for (int y = 0; y < 600; ++y) {
        // Columns up to 972 = 1000 - 28 lie left of the tool bar; only pixels exactly in the text
        // colour are counted.
        for (int x = 0; x < 972; ++x) {
            if (picture.image().pixel(x, y) == qRgb(255, 255, 255))
                ++(y < 300 ? upper : lower);
        }
    }
    EXPECT_GT(upper, 500);
    EXPECT_GT(lower, 500);
}

} // namespace
