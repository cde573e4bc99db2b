#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

// Pixel checks of the preview picture, shared by the picture test and the
// test that reads the picture back from a real window.
namespace preview_pixels {

inline bool isDark(QRgb pixel)
{
    return qGray(pixel) < 100;
}

inline int darkPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

inline bool allWhite(const QImage &image, const QRect &area)
{
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

// At least 152x112: the four words stand at (10,10), (30,30), (50,50) and
// (70,70), black at 14 points on white; nothing dark lies left of or above a
// word's point, and the bottom right corner is white.
inline void expectPreviewWords(const QImage &image)
{
    ASSERT_GE(image.width(), 152);
    ASSERT_GE(image.height(), 112);
    EXPECT_TRUE(allWhite(image, QRect(0, 0, image.width(), 9))) << "top margin";
    EXPECT_TRUE(allWhite(image, QRect(0, 0, 9, image.height()))) << "left margin";
    EXPECT_TRUE(allWhite(image, QRect(130, 95, image.width() - 130, image.height() - 95))) << "bottom right";
    const QPoint points[] = {{10, 10}, {30, 30}, {50, 50}, {70, 70}};
    for (const QPoint &point : points) {
        SCOPED_TRACE(QStringLiteral("word at %1,%2").arg(point.x()).arg(point.y()).toStdString());
        const QRect cell(point, QSize(20, 22));
        EXPECT_GT(darkPixels(image, cell), 20);
        // Capitals of 14 points at 96 dpi stand about 13 pixels tall.
        int top = -1;
        int bottom = -1;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            if (darkPixels(image, QRect(cell.left(), y, cell.width(), 1)) > 0) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        EXPECT_GE(bottom - top + 1, 12);
        EXPECT_LE(bottom - top + 1, 19);
        // Below the word above and left of this one the picture stays white.
        EXPECT_TRUE(allWhite(image, QRect(0, point.y() + 4, point.x() - 1, 14)));
    }
}

} // namespace preview_pixels
