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
        return {int(text.size()) * pixelHeight / 2, pixelHeight};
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
            int height = 5;
            QSize extent(0, 0);
            while (extent.width() < client.width() - ToolBarColumn - 15 && extent.height() < client.height() / 2 - 15)
                extent = measurer.extent(QStringLiteral("F"), ++height, text);
            EXPECT_EQ(fitted.font.pixelHeight, height) << text.toStdString() << " " << client.width() << "x" << client.height();
            EXPECT_EQ(fitted.extent, extent);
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
    const Case cases[] = {{{43, 200}, false}, {{200, 31}, false}, {{44, 200}, true}, {{200, 32}, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
        FakeMeasurer measurer;
        const FontChoice previous{QStringLiteral("Old"), 9};
        const WordLayout layout = layoutWords(measurer, c.client, QStringLiteral("w"), QStringLiteral("t"),
                                              QStringLiteral("F1"), QStringLiteral("F2"), previous);
        EXPECT_EQ(layout.word.fitted, c.fits);
        if (!c.fits) {
            EXPECT_EQ(measurer.calls, 0);
            EXPECT_EQ(layout.word.font.face, QLatin1String("Old"));
            EXPECT_EQ(layout.translation.font.pixelHeight, 9);
            EXPECT_EQ(layout.word.extent, QSize(0, 0));
        }
    }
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
    EXPECT_EQ(picture.image().pixel(995, 595), qRgb(0x80, 0x00, 0xff));
    EXPECT_EQ(picture.image().pixel(500, 300), qRgb(0, 0, 0)) << "the middle line";
    // Both texts are drawn in the text colour, somewhere in their halves.
    int upper = 0;
    int lower = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 972; ++x) {
            if (picture.image().pixel(x, y) == qRgb(255, 255, 255))
                ++(y < 300 ? upper : lower);
        }
    }
    EXPECT_GT(upper, 500);
    EXPECT_GT(lower, 500);
}

} // namespace
