/*
 * Checks that preview window numbers accept only decimal digits within 32 bits, and that the
 * preview picture is one pixel larger than the window and holds the four words.
 */
#include "screensaver/startup/PreviewMode.h"
#include "screensaver/startup/tests/PreviewPixels.h"

#include <gtest/gtest.h>

TEST(PreviewWindowNumber, OnlyDecimalDigitsOfA32BitNumber)
{
    // Leading zeros are accepted ("0012" is 12). 4294967296, one over the 32-bit maximum, is
    // refused, as are signs, spaces and hexadecimal.
    const struct
    {
        const char *text;
        std::optional<quint32> window;
    } rows[] = {
        {"1234", 1234u},    {"0", 0u},        {"4294967295", 4294967295u}, {"0012", 12u},
        {"", std::nullopt}, {"4294967296", std::nullopt}, {"99999999999", std::nullopt},
        {"ABC", std::nullopt}, {"12AB", std::nullopt}, {"-5", std::nullopt}, {" 12", std::nullopt},
        {"0X1F", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(saver::parsePreviewWindow(QString::fromLatin1(row.text)), row.window);
    }
}

TEST(PreviewPicture, OnePixelLargerThanTheWindowWithTheFourWords)
{
    const QImage picture = saver::makePreviewPicture(152, 112);
    EXPECT_EQ(picture.size(), QSize(153, 113));
    EXPECT_EQ(picture.pixel(152, 112), qRgb(255, 255, 255));
    preview_pixels::expectPreviewWords(picture);
}
