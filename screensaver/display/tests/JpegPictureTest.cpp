#include "screensaver/display/JpegPicture.h"

#include "tests/jpeg/TestJpeg.h"
#include "tests/support/UnusualFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace saver;
using saver::test::JpegColors;

namespace {

class JpegPictureTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return folder.filePath(name); }

    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QString writePicture(const QString &name, QSize size, JpegColors colors = JpegColors::Rgb) const
    {
        EXPECT_TRUE(test::writeJpeg(path(name), test::halvesPicture(size), colors));
        return path(name);
    }

    QByteArray readAll(const QString &file) const
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir folder;
};

// A picture with detail at every scale: gradients across it, fine stripes and
// a checker of its own size, so that a stretch that weighs the wrong source
// pixels shows.
QImage detailedPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int stripes = (x / 3 + y / 2) % 2 ? 200 : 30;
            const int checker = ((x / 37) + (y / 29)) % 2 ? 220 : 40;
            line[x] = qRgb(x * 255 / size.width(), stripes, (checker + y * 255 / size.height()) / 2);
        }
    }
    return picture;
}

// How far a stretch may stray from Qt's smooth scaling: both average the
// source area under each pixel, with different roundings. A source pixel
// weighed wrongly, or one column off, strays by tens of levels on the stripes.
constexpr int StretchTolerance = 4;

// The largest difference of any channel of any pixel.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

// A white picture with dark specks here and there: where a stretch's sums
// overflow, bright areas turn dark.
QImage speckledPicture(QSize size)
{
    std::mt19937 random(7);
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int level = random() % 30 == 0 ? int(random() % 40) : 255;
            line[x] = qRgb(level, level, level);
        }
    }
    return picture;
}

bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; }
bool isBlue(QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; }

} // namespace

TEST_F(JpegPictureTest, PicturesThatCannotBeLoadedFailCleanly)
{
    const QByteArray whole = readAll(writePicture(QStringLiteral("good.jpg"), {320, 240}));
    QByteArray scrambled = whole;
    for (int i = 2; i < 400; ++i)
        scrambled[i] = char(0x5a ^ i);
    QDir(folder.path()).mkdir(QStringLiteral("folder.jpg"));

    const struct { const char *name; QString file; } rows[] = {
        {"missing", path(QStringLiteral("gone.jpg"))},
        {"a folder named *.jpg", path(QStringLiteral("folder.jpg"))},
        {"empty", write(QStringLiteral("empty.jpg"), {})},
        {"not a JPEG", write(QStringLiteral("text.jpg"), "just some text, not a picture\n")},
        {"a PNG", [&] {
             QImage(8, 8, QImage::Format_RGB32).save(path(QStringLiteral("png.jpg")), "PNG");
             return path(QStringLiteral("png.jpg"));
         }()},
        {"damaged header", write(QStringLiteral("scrambled.jpg"), scrambled)},
        {"cut short", write(QStringLiteral("cut.jpg"), whole.left(whole.size() / 2))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const PictureLoad load = loadPictureForScreen(row.file, {1024, 768});
        EXPECT_FALSE(load.ok());
        EXPECT_TRUE(load.image.isNull());
        EXPECT_FALSE(load.error.isEmpty());
    }
    EXPECT_TRUE(loadPictureForScreen(path(QStringLiteral("good.jpg")), {1024, 768}).ok());
}

TEST_F(JpegPictureTest, APictureThatIsNoRegularFileFailsAtOnce)
{
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        const QString file = path(QStringLiteral("%1.jpg").arg(int(row.kind)));
        ASSERT_TRUE(unusual::make(file, row.kind));
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(loadPictureForScreen(file, {1024, 768}).ok());
        EXPECT_FALSE(checkPictureForScreen(file, {1024, 768}).ok());
        EXPECT_LT(timer.elapsed(), 2000);
    }
}

// The check that lets the decoding run on another thread must fail on exactly
// the files whose load fails, however the data is damaged.
TEST_F(JpegPictureTest, TheCheckFailsExactlyWhereTheLoadFails)
{
    const QByteArray whole = readAll(writePicture(QStringLiteral("good.jpg"), {640, 480}));
    auto flipped = [&](qsizetype from, qsizetype count) {
        QByteArray bytes = whole;
        for (qsizetype i = from; i < from + count && i < bytes.size(); ++i)
            bytes[i] = char(bytes[i] ^ 0x3c);
        return bytes;
    };
    const struct { const char *name; QByteArray bytes; } rows[] = {
        {"whole", whole},
        {"header only", whole.left(300)},
        {"cut at a third", whole.left(whole.size() / 3)},
        {"cut near the end", whole.left(whole.size() - 40)},
        {"end marker missing", whole.left(whole.size() - 2)},
        {"data garbled in the middle", flipped(whole.size() / 2, 64)},
        {"tables garbled", flipped(20, 200)},
        {"trailing bytes", whole + QByteArray("trailing", 8)},
    };
    const QSize screens[] = {{1024, 768}, {320, 240}, {100, 60}};
    for (const auto &row : rows) {
        const QString file = write(QStringLiteral("picture.jpg"), row.bytes);
        for (const QSize screen : screens) {
            SCOPED_TRACE(std::string(row.name) + " for " + std::to_string(screen.width()));
            const PictureLoad load = loadPictureForScreen(file, screen);
            const CheckedPicture checked = checkPictureForScreen(file, screen);
            ASSERT_EQ(checked.ok(), load.ok()) << load.error.toStdString() << " / " << checked.error.toStdString();
            if (!load.ok())
                continue;
            const PictureLoad decoded = decodeCheckedPicture(checked, file, screen);
            ASSERT_TRUE(decoded.ok());
            EXPECT_EQ(decoded.image, load.image);
        }
    }
    EXPECT_FALSE(checkPictureForScreen(path(QStringLiteral("gone.jpg")), {1024, 768}).ok());
    EXPECT_FALSE(checkPictureForScreen(path(QStringLiteral("good.jpg")), {}).ok());
}

// libjpeg decodes at the smallest eighth that still covers the screen, and
// the load stretches that to the screen exactly, smoothly: each pixel within a
// few levels of Qt's smooth scaling of the decoded picture (a picture larger
// than the screen is stretched by area averaging as it is decoded, which
// rounds differently).
TEST_F(JpegPictureTest, DecodesAtTheSmallestCoveringScaleThenFitsTheScreen)
{
    const struct { const char *name; QSize picture; QSize screen; QSize decoded; JpegColors colors; } rows[] = {
        {"4000 x 3000 for 1920 x 1080 at 4/8", {4000, 3000}, {1920, 1080}, {2000, 1500}, JpegColors::Rgb},
        {"2100 x 1600 for 1024 x 768 at 4/8", {2100, 1600}, {1024, 768}, {1050, 800}, JpegColors::Rgb},
        {"odd sizes round up", {1001, 801}, {250, 100}, {251, 201}, JpegColors::Rgb},
        {"the screen's own size", {1024, 768}, {1024, 768}, {1024, 768}, JpegColors::Rgb},
        {"smaller than the screen stays whole", {640, 480}, {1024, 768}, {640, 480}, JpegColors::Rgb},
        {"greyscale", {800, 600}, {400, 300}, {400, 300}, JpegColors::Gray},
        {"Adobe CMYK", {800, 600}, {400, 300}, {400, 300}, JpegColors::AdobeCmyk},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = writePicture(QStringLiteral("picture.jpg"), row.picture, row.colors);
        const PictureLoad decoded = decodeJpeg(file, row.screen);
        ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
        EXPECT_EQ(decoded.image.size(), row.decoded);

        const PictureLoad load = loadPictureForScreen(file, row.screen);
        ASSERT_TRUE(load.ok());
        EXPECT_EQ(load.image.size(), row.screen);
        EXPECT_EQ(load.image.format(), QImage::Format_RGB32);
        EXPECT_LE(largestDifference(load.image, decoded.image.scaled(row.screen, Qt::IgnoreAspectRatio,
                                                                     Qt::SmoothTransformation)),
                  StretchTolerance);
        const QRgb left = load.image.pixel(row.screen.width() / 8, row.screen.height() / 2);
        const QRgb right = load.image.pixel(row.screen.width() * 7 / 8, row.screen.height() / 2);
        if (row.colors == JpegColors::Gray) {
            EXPECT_EQ(qRed(left), qBlue(left));
            EXPECT_NEAR(qGray(left), qGray(qRgb(240, 8, 8)), 12);
        } else {
            EXPECT_TRUE(isRed(left)) << std::hex << left;
            EXPECT_TRUE(isBlue(right)) << std::hex << right;
        }
        EXPECT_EQ(qAlpha(left), 255);
    }
}

// The stretch of a detailed picture, downward by less than two and by more,
// in each direction alone and in both, against Qt's smooth scaling.
TEST_F(JpegPictureTest, AStretchedPictureIsQtsSmoothScalingWithinRounding)
{
    const struct { QSize picture; QSize screen; } rows[] = {
        {{2000, 1500}, {1920, 1080}},
        {{1280, 1024}, {1280, 800}},
        {{1366, 768}, {1024, 768}},
        {{997, 601}, {500, 300}},
        {{1600, 1200}, {1024, 768}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::to_string(row.picture.width()) + " to " + std::to_string(row.screen.width()));
        const QString file = path(QStringLiteral("detailed.jpg"));
        ASSERT_TRUE(test::writeJpeg(file, detailedPicture(row.picture)));
        const PictureLoad decoded = decodeJpeg(file, row.screen);
        const PictureLoad load = loadPictureForScreen(file, row.screen);
        ASSERT_TRUE(decoded.ok() && load.ok());
        ASSERT_EQ(load.image.size(), row.screen);
        const QImage reference = decoded.image.scaled(row.screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LE(largestDifference(load.image, reference), StretchTolerance);
        // From the file read whole, as the first picture is, the same pixels.
        const CheckedPicture checked = checkPictureForScreen(file, row.screen);
        EXPECT_EQ(decodeCheckedPicture(checked, file, row.screen).image, load.image);
        // The code for processors with narrower vectors gives the same pixels.
        for (const StretchVectors narrower : {StretchVectors::UpToSse41, StretchVectors::Sse2}) {
            limitStretchVectors(narrower);
            const PictureLoad narrowerLoad = loadPictureForScreen(file, row.screen);
            limitStretchVectors(StretchVectors::Widest);
            EXPECT_EQ(narrowerLoad.image, load.image) << int(narrower);
        }
    }
}

// Pictures decoded at three to nine times the screen in one direction (a
// panorama, a portrait on a wide screen) against Qt's smooth scaling, in the
// code for every kind of processor.
TEST_F(JpegPictureTest, APictureManyTimesTheScreenInOneDirectionKeepsItsBrightAreasBright)
{
    const struct { const char *name; QSize picture; QSize screen; } rows[] = {
        {"a panorama of 11000 x 800 on 1280 x 800", {11000, 800}, {1280, 800}},
        {"512 x 100 to 59 x 100", {512, 100}, {59, 100}},
        {"a 9:16 portrait on a 16:10 screen", {1440, 2560}, {1280, 800}},
    };
    for (const auto &row : rows) {
        const QString file = path(QStringLiteral("speckled.jpg"));
        ASSERT_TRUE(test::writeJpeg(file, speckledPicture(row.picture)));
        const PictureLoad decoded = decodeJpeg(file, row.screen);
        ASSERT_TRUE(decoded.ok());
        const QImage reference = decoded.image.scaled(row.screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (const StretchVectors vectors : {StretchVectors::Widest, StretchVectors::UpToSse41, StretchVectors::Sse2}) {
            SCOPED_TRACE(testing::Message() << row.name << ", vectors " << int(vectors));
            limitStretchVectors(vectors);
            const PictureLoad load = loadPictureForScreen(file, row.screen);
            limitStretchVectors(StretchVectors::Widest);
            ASSERT_TRUE(load.ok());
            ASSERT_EQ(load.image.size(), row.screen);
            EXPECT_LE(largestDifference(load.image, reference), StretchTolerance);
        }
    }
}
