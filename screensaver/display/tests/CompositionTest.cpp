/*
 * Checks the drawing side of the saver against references the tests compute pixel by pixel
 * themselves. OnPixelCombine and its row forms must mix every channel by a weight from 0 to 255
 * with exact rounding. LayeredImage must lay its layers over the picture or colour in creation
 * order and report exactly the rectangles each change touches. It must give the same pixels
 * whether painted whole, in pieces or incrementally into a window surface. RenderLayer and drawBox
 * must size, place, fill and frame a box and write its text whole unless the screen cannot hold
 * it.
 */
#include "screensaver/display/BoxLayout.h"
#include "screensaver/display/LayeredImage.h"
#include "screensaver/display/PixelCombine.h"
#include "screensaver/display/RenderLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

using namespace saver;

namespace {

// The rule every combine is held to: each of the four bytes, alpha included, becomes (f × m + b ×
// (255 − m)) / 255 rounded to the nearest, with m clamped to 0…255. For 0x80 over 0x20 at 128 that
// is (16384 + 4064) / 255 = 80.19, so 0x50.
quint32 exactMix(quint32 f, quint32 b, int m)
{
    m = std::clamp(m, 0, 255);
    quint32 result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double mixed = (((f >> shift) & 0xff) * m + ((b >> shift) & 0xff) * (255 - m)) / 255.0;
        result |= quint32(std::lround(mixed)) << shift;
    }
    return result;
}

// The same seed always yields the same picture, so a failing row can be rerun. The top byte is set
// to 0xff so every pixel is opaque.
QImage noise(QSize size, unsigned seed)
{
    std::mt19937 random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    return image;
}

} // namespace

TEST(PixelCombine, MixesEachChannelByTheWeight)
{
    // Rows with −3 and 400 show that weights outside 0…255 act as the nearest end of the range.
    const struct { const char *name; quint32 f, b; int m; quint32 expected; } rows[] = {
        {"weight 0 keeps the pixel beneath", 0xff102030, 0x00405060, 0, 0x00405060},
        {"weight below 0 keeps it too", 0xff102030, 0x00405060, -3, 0x00405060},
        {"weight 255 gives the box pixel", 0x12345678, 0xffffffff, 255, 0x12345678},
        {"weight above 255 gives it too", 0x12345678, 0xffffffff, 400, 0x12345678},
        {"halfway, every channel on its own", 0xff804020, 0x00204080, 128, 0x80504050},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        quint32 b = row.b;
        OnPixelCombine(row.f, b, row.m);
        EXPECT_EQ(b, row.expected);
    }

    // Exact rounding for every weight over a grid of channel values.
    for (int m = 0; m <= 255; ++m) {
        for (quint32 f = 0; f < 256; f += 15) {
            for (quint32 b = 0; b < 256; b += 17) {
                // F and B put a different pair of values in each byte, the top byte included. A
                // channel mixed with its neighbour's value, or an alpha byte left out, therefore
                // shows. The steps of 15 and 17 both end on 255.
                const quint32 F = f | (b << 8) | (255 - f) << 16 | (255 - b) << 24;
                const quint32 B = b | (f << 8) | (255 - b) << 16 | (f ^ b) << 24;
                quint32 result = B;
                OnPixelCombine(F, result, m);
                ASSERT_EQ(result, exactMix(F, B, m)) << "m " << m << " f " << f << " b " << b;
            }
        }
    }
}

TEST(PixelCombine, RowsMatchThePixelRuleAtEveryLength)
{
    // The rows are read from offsets 1 and 3, so the box pixels and the pixels beneath start at
    // different alignments.
    const QImage front = noise({64, 1}, 1);
    const QImage back = noise({64, 1}, 2);
    const auto *f = reinterpret_cast<const quint32 *>(front.constScanLine(0));
    // 300 lies above the range and must act as 255.
    for (int m : {0, 1, 3, 77, 128, 140, 254, 255, 300}) {
        for (int n = 0; n <= 19; ++n) {
            std::vector<quint32> row(64), expected(64);
            // 64 pixels of 4 bytes each.
            std::memcpy(row.data(), back.constScanLine(0), 64 * 4);
            expected = row;
            for (int i = 0; i < n; ++i)
                OnPixelCombine(f[i + 1], expected[size_t(i) + 3], m);
            // combineRow mixes into the row in place, and only the n pixels from offset 3 may
            // change.
            combineRow(f + 1, row.data() + 3, n, m);
            ASSERT_EQ(row, expected) << "m " << m << " n " << n;

            // Mixed into other pixels: the pixels beneath stay as they were.
            std::vector<quint32> over(64, 0xdeadbeefu), overExpected(64, 0xdeadbeefu);
            const auto *b = reinterpret_cast<const quint32 *>(back.constScanLine(0));
            for (int i = 0; i < n; ++i)
                overExpected[size_t(i) + 5] = expected[size_t(i) + 3];
            // combineRowOver reads the pixels beneath from b and writes into another buffer. That
            // buffer is filled with a marker, so any read of its old contents, or a write outside
            // the n pixels from offset 5, shows.
            combineRowOver(f + 1, b + 3, over.data() + 5, n, m);
            ASSERT_EQ(over, overExpected) << "over, m " << m << " n " << n;
        }
    }
}

// Every pixel against the rule applied pixel by pixel: the picture, then each
// layer in creation order where it lies.
TEST(LayeredImage, EveryPixelIsThePictureWithTheLayersMixedInOrder)
{
    // A layer's place in image pixels and its master alpha.
    struct Layer { QRectF location; int alpha; };
    const struct { const char *name; std::vector<Layer> layers; } rows[] = {
        {"one box", {{{10, 20, 80, 30}, 140}}},
        {"the upper overlapping the lower", {{{10, 20, 80, 30}, 140}, {{50, 30, 60, 40}, 200}}},
        {"side by side on the same rows", {{{0, 10, 40, 30}, 90}, {{100, 0, 60, 40}, 160}}},
        {"the upper left of the lower on a row", {{{100, 10, 60, 30}, 90}, {{5, 20, 60, 40}, 160}}},
        {"partly off the image, opaque and invisible", {{{-20, -5, 80, 30}, 255}, {{170, 130, 60, 40}, 0}}},
        {"three, the middle one opaque", {{{10, 20, 80, 30}, 140}, {{30, 25, 50, 20}, 255}, {{20, 15, 90, 50}, 7}}},
    };
    // Every picture and bitmap gets its own seed, so no two overlapping images are alike.
    unsigned seed = 10;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        LayeredImage image(QSize(200, 150));
        image.setPicture(noise(image.size(), seed++));
        std::vector<BitmapLayer *> layers;
        for (const Layer &spec : row.layers) {
            BitmapLayer &layer = image.addLayer();
            // The bitmap is the size of its location, so each layer pixel lands on one image
            // pixel.
            const QSize size = spec.location.size().toSize();
            layer.bitmap().setSize(size.width(), size.height());
            layer.bitmap().image() = noise(size, seed++);
            layer.setLocation(spec.location);
            layer.setMasterAlpha(spec.alpha);
            layers.push_back(&layer);
        }
        QImage expected = image.picture().copy();
        for (const BitmapLayer *layer : layers) {
            // The reference touches only image pixels inside paintRect, so the parts of a layer
            // beyond the image's edges are never drawn.
            const QRect shown = layer->paintRect();
            for (int y = 0; y < expected.height(); ++y) {
                for (int x = 0; x < expected.width(); ++x) {
                    if (!shown.contains(x, y))
                        continue;
                    quint32 b = expected.pixel(x, y);
                    OnPixelCombine(layer->bitmap().image().pixel(x - shown.left(), y - shown.top()), b,
                                   layer->masterAlpha());
                    expected.setPixel(x, y, b);
                }
            }
        }
        // The whole image at once, and in pieces that cut through the boxes.
        QImage whole(image.size(), QImage::Format_RGB32);
        image.paint(whole, whole.rect());
        EXPECT_EQ(whole, expected);
        QImage pieces(image.size(), QImage::Format_RGB32);
        // The four pieces tile the 200 × 150 image and cut the boxes, for instance the box at x
        // 10…90 at x 37. Painting a piece must therefore clip each layer to it.
        for (const QRect &piece : {QRect(0, 0, 37, 150), QRect(37, 0, 63, 75), QRect(37, 75, 63, 75),
                                   QRect(100, 0, 100, 150)})
            image.paint(pieces, piece);
        EXPECT_EQ(pieces, expected);
    }
}

// The fixture composes one frame. The word box is 80 × 30 at (10, 20) with alpha 140, and the
// translation box 60 × 40 at (50, 30) with alpha 200. The two overlap on x 50…90, y 30…50.
class LayeredImageTest : public ::testing::Test
{
protected:
    LayeredImageTest()
    {
        image.setPicture(noise(image.size(), 3));
        word.bitmap().setSize(80, 30);
        word.bitmap().image() = noise({80, 30}, 4);
        word.setLocation(QRectF(10, 20, 80, 30));
        word.setMasterAlpha(140);
        trans.bitmap().setSize(60, 40);
        trans.bitmap().image() = noise({60, 40}, 5);
        trans.setLocation(QRectF(50, 30, 60, 40));
        trans.setMasterAlpha(200);
        image.compose();
    }

    // The frame as a fresh composition of everything would give it.
    QImage fullComposition() const
    {
        QImage fresh(image.size(), QImage::Format_RGB32);
        image.paint(fresh, fresh.rect());
        return fresh;
    }

    // The image is declared before the layers, so it exists when the two addLayer calls run. The
    // word layer, added first, lies under the translation.
    LayeredImage image{QSize(200, 150)};
    BitmapLayer &word = image.addLayer();
    BitmapLayer &trans = image.addLayer();
};

TEST_F(LayeredImageTest, LaysLayersOverThePictureInCreationOrder)
{
    const QImage &frame = image.frame();
    const auto pixel = [](const QImage &i, int x, int y) { return i.pixel(x, y); };
    // (60, 35) lies in both boxes: at (50, 15) in the word bitmap and at (10, 5) in the
    // translation bitmap. The expected pixel mixes the picture, then the word, then the
    // translation. (5, 5) lies in neither and keeps the picture's pixel.
    quint32 expected = pixel(image.picture(), 60, 35);
    OnPixelCombine(pixel(word.bitmap().image(), 50, 15), expected, 140);
    OnPixelCombine(pixel(trans.bitmap().image(), 10, 5), expected, 200);
    EXPECT_EQ(pixel(frame, 60, 35), expected);
    EXPECT_EQ(pixel(frame, 5, 5), pixel(image.picture(), 5, 5));

    // Without a picture the frame shows the colour, and 0xff0000ff is opaque pure blue.
    image.setPicture(QImage());
    image.setColor(QColor(0, 0, 255));
    image.compose();
    EXPECT_EQ(pixel(image.frame(), 5, 5), 0xff0000ffu);
}

TEST_F(LayeredImageTest, AFrameRedrawsOnlyWhatChanged)
{
    // The rows run in order on the one fixture, each starting where the last left the boxes.
    // Moving the word 25 to the right repaints the union of its old and new places, x 10…115. The
    // translation moved partly off has its new place clipped to (170, 0, 30, 30). An empty
    // location repaints only the old place, and a move to where the layer already is repaints
    // nothing. A picture of another size repaints the whole 200 × 150 image.
    const struct { const char *name; std::function<void()> change; QRegion expected; } rows[] = {
        {"a step of 25 pixels", [&] { word.setLocation(QRectF(35, 20, 80, 30)); },
         QRegion(10, 20, 105, 30)},
        {"a fade step", [&] { trans.setMasterAlpha(197); }, QRegion(50, 30, 60, 40)},
        {"moved partly off the image", [&] { trans.setLocation(QRectF(170, -10, 60, 40)); },
         QRegion(50, 30, 60, 40) + QRegion(170, 0, 30, 30)},
        {"hidden", [&] { word.setLocation(QRectF()); }, QRegion(35, 20, 80, 30)},
        {"the same place again", [&] { trans.setLocation(QRectF(170, -10, 60, 40)); }, QRegion()},
        {"a new picture", [&] { image.setPicture(noise({400, 300}, 6)); }, QRegion(0, 0, 200, 150)},
    };
    QRegion notified;
    // Every rectangle reported is added up, so the row can compare the total with what compose()
    // redraws.
    image.setChangeHandler([&](const QRect &rect) { notified += rect; });
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        notified = QRegion();
        row.change();
        EXPECT_EQ(notified, row.expected);   // what a window is told to repaint
        EXPECT_EQ(image.compose(), row.expected);
        // After each incremental compose the kept frame must equal a fresh paint of everything.
        EXPECT_EQ(image.frame(), fullComposition());
    }
}

// The saver window paints the changes straight into its backing store, an
// image in premultiplied form under X, and never needs a frame of its own.
TEST(LayeredImage, TheChangesPaintedIntoAWindowSurfaceGiveTheFrameWithoutMakingIt)
{
    // compose() is not called until the end, so the image holds no frame while it is painted.
    LayeredImage image(QSize(120, 90));
    BitmapLayer &word = image.addLayer();
    image.setPicture(noise(image.size(), 7));
    word.bitmap().setSize(40, 20);
    word.bitmap().image() = noise({40, 20}, 8);
    word.setMasterAlpha(140);
    const auto fresh = [&] {
        QImage all(image.size(), QImage::Format_RGB32);
        image.paint(all, all.rect());
        return all;
    };

    // The surface is premultiplied, as a window's backing store is. It is converted only for the
    // comparison.
    QImage surface(image.size(), QImage::Format_ARGB32_Premultiplied);
    const std::function<void()> changes[] = {
        [&] { word.setLocation(QRectF(-10, 5, 40, 20)); },
        [&] { word.setLocation(QRectF(15, 5, 40, 20)); },
        [&] { word.setMasterAlpha(137); },
        [&] { image.setPicture(QImage()); image.setColor(QColor(0, 128, 0)); },
    };
    // The first expose paints everything. takeChanges() then drops the changes recorded during
    // setup, so each later step paints only its own rectangles.
    image.paint(surface, surface.rect());   // the first expose
    image.takeChanges();
    for (const auto &change : changes) {
        change();
        for (const QRect &rect : image.takeChanges())
            image.paint(surface, rect);
        // The painted pixels are opaque, so converting them to RGB32 leaves them as painted, and
        // the surface must match a fresh paint exactly.
        EXPECT_EQ(surface.convertToFormat(QImage::Format_RGB32), fresh());
    }
    // Painting into the surface made no frame.
    EXPECT_TRUE(image.frame().isNull());

    EXPECT_EQ(image.compose(), QRegion(0, 0, 120, 90)) << "the first compose makes the whole frame";
    EXPECT_EQ(image.frame(), fresh());
}

TEST(RenderLayer, FillsAndFramesInTheSchemeColours)
{
    LayeredImage image(QSize(1024, 768));
    BitmapLayer &word = image.addLayer();
    // Windows colour values: 255 is pure red, 16711680 pure blue.
    const BoxStyle style{QStringLiteral("Verdana"), 16711680, 255};
    RenderLayer(word, QStringLiteral("cat"), style, 3, 255, image.size());

    const Bitmap32 &bitmap = word.bitmap();
    EXPECT_EQ(bitmap.fontSize(), 60);   // a short word never reaches the height goal
    EXPECT_TRUE(bitmap.font().bold());
    // The text extent is measured apart, in the same bold 60-point font, one line high. The box
    // size is checked against it.
    const QSize text = [&] {
        Bitmap32 probe;
        probe.setFontName(QStringLiteral("Verdana"));
        probe.setFontBold(true);
        probe.setFontSize(60);
        const TextExtent extent = probe.textExtent(QStringLiteral("cat"));
        return QSize(extent.width, linesHeight(extent, 1));
    }();
    EXPECT_EQ(bitmap.size(), text + QSize(180, 60));
    // Kind 3 starts the box centred on x 512 with its top at −50.
    EXPECT_EQ(word.location(), QRectF(512 - bitmap.width() / 2, -50, bitmap.width(), bitmap.height()));
    EXPECT_EQ(word.masterAlpha(), 255);

    const QRgb red = 0xffff0000, blue = 0xff0000ff;
    const int w = bitmap.width(), h = bitmap.height();
    // The one-pixel frame along every edge is in the text colour, blue.
    for (QPoint p : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1), QPoint(w / 2, 0)})
        EXPECT_EQ(bitmap.image().pixel(p), blue) << p.x() << "," << p.y();
    // Just inside the frame, and at x 45 inside the 50-pixel side margin, the fill colour, red,
    // shows.
    for (QPoint p : {QPoint(1, 1), QPoint(w - 2, h - 2), QPoint(45, h / 2)})
        EXPECT_EQ(bitmap.image().pixel(p), red) << p.x() << "," << p.y();
    int bluish = 0;
    // Only the text rectangle, 50 in from the sides and 30 from the top and bottom, is scanned.
    // The blue counted therefore comes from the text and not from the frame.
    for (int y = 30; y < h - 30; ++y)
        for (int x = 50; x < w - 50; ++x)
            bluish += qBlue(bitmap.image().pixel(x, y)) > 200 && qRed(bitmap.image().pixel(x, y)) < 50;
    EXPECT_GT(bluish, 100);   // the text, in the text colour

    // With alpha 255 the box's pixels replace those beneath, so the composed frame shows the exact
    // colours.
    word.setLocation(QRectF(100, 100, w, h));
    image.compose();
    EXPECT_EQ(image.frame().pixel(100, 100), blue);
    EXPECT_EQ(image.frame().pixel(101, 101), red);

    // Kind 15 is the translation box fading in. It gets alpha 0 whatever alpha is passed, and it
    // sits at its target with its bottom 76 above the screen's bottom.
    RenderLayer(word, QStringLiteral("cat"), style, 15, 140, image.size());
    EXPECT_EQ(word.masterAlpha(), 0);
    EXPECT_EQ(word.location().top(), 768 - 76 - h);
}

// A text too long for its rectangle keeps the lines that fit, the last ending
// in "…"; written again it fits as it is.
TEST(RenderLayer, TextTooLongForItsBoxIsCutWithAMark)
{
    Bitmap32 bitmap;
    bitmap.setFontName(QStringLiteral("Verdana"));
    bitmap.setFontBold(true);
    bitmap.setFontSize(14);
    // A rectangle 583 wide and 200 high at 14 points, so the long texts cannot fit.
    const QRect rect(50, 30, 583, 200);
    const int flags = Bitmap32::Center | Bitmap32::VCenter | Bitmap32::WordBreak;
    const QString ellipsis(QChar(0x2026));
    const struct
    {
        const char *name;
        QString text;
        bool cut;
    } rows[] = {
        {"a short word", QStringLiteral("cat"), false},
        {"a 10,000-character word", QString(10000, u'w'), true},
        {"many short words", QStringLiteral("word ").repeated(2000), true},
        {"more lines than fit", QStringLiteral("line\n").repeated(100), true},
        {"a few lines that fit", QStringLiteral("one\ntwo\nthree"), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const Bitmap32::FittedText fitted = bitmap.fitText(rect, row.text, flags);
        EXPECT_EQ(fitted.text.endsWith(ellipsis), row.cut) << fitted.text.right(20).toStdString();
        if (row.cut) {
            // The kept text, less its mark and outer spaces, must begin the original. The
            // comparison changes '\n' to QChar::LineSeparator because the fitted text carries its
            // line breaks in that form.
            EXPECT_TRUE(QString(row.text).replace(u'\n', QChar::LineSeparator).startsWith(fitted.text.chopped(1).trimmed()));
            EXPECT_GT(fitted.lines, 1) << "the lines that fit are used";
        }
        // Fitting the result again must change nothing, so a box drawn from it shows it as
        // measured.
        const Bitmap32::FittedText again = bitmap.fitText(rect, fitted.text, flags);
        EXPECT_EQ(again.text, fitted.text) << "what is written fits";
        EXPECT_EQ(again.lines, fitted.lines);
    }
}

namespace {

// The box's text written whole, with nothing clipped, in the font the box was
// drawn in: what the box shows when its text fits.
QImage wholeTextIn(const Bitmap32 &box, const QString &text, QColor fill, QColor ink)
{
    QImage image(box.size(), QImage::Format_RGB32);
    image.fill(fill);
    QPainter painter(&image);
    painter.setPen(ink);
    // A one-pixel pen draws a QRect one pixel wider and higher than its size, so the size less one
    // frames exactly the edge pixels.
    painter.drawRect(QRect(QPoint(0, 0), box.size() - QSize(1, 1)));
    const QRect rect = boxTextRect(box.size());
    // A single line is centred vertically in the rectangle, while text that wraps starts at its
    // top.
    const bool oneLine = QFontMetricsF(box.font()).horizontalAdvance(text) <= rect.width();
    QTextOption option(Qt::AlignHCenter | (oneLine ? Qt::AlignVCenter : Qt::AlignTop));
    // This mode breaks at spaces where it can, and inside a word only when the word is wider than
    // the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.setFont(box.font());
    painter.drawText(QRectF(rect), text, option);
    return image;
}

} // namespace

// Every text that fits the box the layout makes for it is written whole, on
// the screens of the day; only a text too long for the screen is cut.
TEST(RenderLayer, TheBoxHoldsItsTextWholeAndCutsOnlyWhatTheScreenCannotHold)
{
    // Black text on white, matching the ink and fill that wholeTextIn draws with.
    const BoxStyle style{QStringLiteral("Verdana"), 0x000000, 0xffffff};
    const struct
    {
        const char *name;
        QString text;
        bool cut;
    } rows[] = {
        {"a word of 21 letters", QStringLiteral("Donaudampfschifffahrt"), false},
        {"a word of 31 letters", QStringLiteral("Donaudampfschifffahrtskapitänen"), false},
        {"a Latin phrase on two lines", QStringLiteral("the early bird catches the worm"), false},
        {"a Cyrillic phrase on two lines", QStringLiteral("ранняя пташка червяка клюёт"), false},
        // Broken at its space it takes a line more than its width counts.
        {"a phrase with a long word", QStringLiteral("early Donaudampfschifffahrt"), false},
        // The saver's own text when no pair can be shown.
        {"the no-words message", QStringLiteral("Не могу открыть базу данных или нет активных записей!"), false},
        {"a 10,000-letter word", QString(10000, u'w'), true},
        {"2,000 short words", QStringLiteral("word ").repeated(2000), true},
        {"100 lines", QStringLiteral("line\n").repeated(100), true},
    };
    const int flags = Bitmap32::Center | Bitmap32::VCenter | Bitmap32::WordBreak;
    for (const QSize screen : {QSize(1280, 800), QSize(1920, 1080), QSize(2560, 1440)}) {
        for (const auto &row : rows) {
            // Kind 5 is a word box and 11 a translation box, whose greatest heights differ.
            for (const int kind : {5, 11}) {
                SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << ", " << row.name
                                                << ", kind " << kind);
                const DrawnBox box = drawBox(row.text, style, kind, 255, screen);
                const QRect rect = boxTextRect(box.bitmap.size());
                // Only the three texts that no screen can hold are cut.
                EXPECT_EQ(box.bitmap.fitText(rect, row.text, flags).cut, row.cut);
                if (!row.cut) {
                    // Pixel for pixel the box must equal the whole text drawn directly by Qt, so
                    // no line is dropped or clipped.
                    EXPECT_TRUE(box.bitmap.image() == wholeTextIn(box.bitmap, row.text, Qt::white, Qt::black))
                        << "at " << box.bitmap.fontSize() << " points in a box of " << box.bitmap.width() << "x"
                        << box.bitmap.height();
                }
            }
        }
    }
}

TEST(RenderLayer, TheBoxOfAVeryLongWordStaysOnTheScreenAndIsFilledWithItsText)
{
    LayeredImage image(QSize(1024, 768));
    BitmapLayer &word = image.addLayer();
    const BoxStyle style{QStringLiteral("Verdana"), 16711680, 255};   // blue text on red
    // Kinds 5 and 15 are the fading boxes, the word's and the translation's.
    for (const int kind : {5, 15}) {
        SCOPED_TRACE(kind);
        RenderLayer(word, QString(10000, u'w'), style, kind, 255, image.size());
        const QRectF place = word.location();
        EXPECT_TRUE(QRectF(0, 0, 1024, 768).contains(place)) << place.top() << " " << place.bottom();
        // The text reaches the last line of its rectangle (30 above the bottom).
        const Bitmap32 &bitmap = word.bitmap();
        int bluish = 0;
        // The 30 rows just above the bottom margin of 30, where the last line of the text
        // rectangle lies.
        for (int y = bitmap.height() - 60; y < bitmap.height() - 30; ++y)
            for (int x = 50; x < bitmap.width() - 50; ++x)
                bluish += qBlue(bitmap.image().pixel(x, y)) > 200 && qRed(bitmap.image().pixel(x, y)) < 50;
        EXPECT_GT(bluish, 100);
    }
}
