// The saver's display at 1920 x 1080 against plain baselines in the same run:
// one animation frame composed by the layered image into a surface, as the
// saver's window paints its changed areas straight into its backing store,
// against QPainter drawing the same images over the same area, and a
// 4000 x 3000 photograph loaded for the screen, as at a picture change,
// against libjpeg's own scaled decode of it.

#include "screensaver/display/BoxLayout.h"
#include "screensaver/display/JpegPicture.h"
#include "screensaver/display/LayeredImage.h"
#include "screensaver/display/RenderLayer.h"

#include "tests/jpeg/TestJpeg.h"
#include "bench/support/RepetitionStatistics.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

using namespace saver;

namespace {

const QSize Screen(1920, 1080);

struct Scene
{
    Scene()
    {
        const PictureLoad load = loadPictureForScreen(picturePath(), Screen);
        if (!load.ok())
            qFatal("%s", qPrintable(load.error));
        image.setPicture(load.image);
        const BoxStyle wordStyle{QStringLiteral("Verdana"), 0x000000, 0xffffff};
        const BoxStyle transStyle{QStringLiteral("Verdana"), 0x202020, 0xe0f0ff};
        RenderLayer(word, QStringLiteral("vocabulary"), wordStyle, 1, 140, Screen);
        RenderLayer(trans, QStringLiteral("der Wortschatz, die Vokabeln"), transStyle, 14, 140, Screen);
        // The translation at rest, the word in flight toward its target.
        trans.setLocation(QRectF(boxTarget(Box::Translation, Screen, trans.bitmap().size()),
                                 QSizeF(trans.bitmap().size())));
        word.setLocation(QRectF(QPointF(600, Screen.height() / 15), QSizeF(word.bitmap().size())));
        image.takeChanges();
    }

    static QString picturePath()
    {
        static QTemporaryDir folder;
        static const QString path = [] {
            const QString file = folder.filePath(QStringLiteral("photo.jpg"));
            if (!test::writeJpeg(file, test::halvesPicture({4000, 3000})))
                qFatal("cannot write the test picture");
            return file;
        }();
        return path;
    }

    // One step of 25 pixels, back and forth so that the scene stays the same.
    QRectF nextWordLocation()
    {
        step = -step;
        return word.location().translated(step, 0);
    }

    LayeredImage image{Screen};
    BitmapLayer &word = image.addLayer();
    BitmapLayer &trans = image.addLayer();
    int step = -25;
};

Scene &scene()
{
    static Scene instance;
    return instance;
}

void drawWithQPainter(QImage &target, const Scene &s, QPoint wordTopLeft, const QRegion *clip)
{
    QPainter painter(&target);
    if (clip)
        painter.setClipRegion(*clip);
    painter.drawImage(0, 0, s.image.picture());
    painter.setOpacity(s.word.masterAlpha() / 255.0);
    painter.drawImage(wordTopLeft, s.word.bitmap().image());
    painter.setOpacity(s.trans.masterAlpha() / 255.0);
    painter.drawImage(s.trans.paintRect().topLeft(), s.trans.bitmap().image());
}

// What the window's paint does: the changed areas composed into its surface.
void paintChanges(LayeredImage &image, QImage &surface)
{
    for (const QRect &rect : image.takeChanges())
        image.paint(surface, rect);
}

void BM_ComposeFrame(benchmark::State &state)
{
    Scene &s = scene();
    QImage surface(Screen, QImage::Format_RGB32);
    s.image.invalidate();
    paintChanges(s.image, surface);
    for (auto _ : state) {
        s.word.setLocation(s.nextWordLocation());
        paintChanges(s.image, surface);
        benchmark::ClobberMemory();
    }
}

void BM_QPainterFrame(benchmark::State &state)
{
    Scene &s = scene();
    QImage target(Screen, QImage::Format_RGB32);
    QRect word = s.word.paintRect();
    int step = 25;
    for (auto _ : state) {
        // The same move, the same area redrawn, without the layered image's bookkeeping.
        const QRect before = word;
        step = -step;
        word.translate(step, 0);
        const QRegion area = QRegion(before) + word;
        drawWithQPainter(target, s, word.topLeft(), &area);
        benchmark::ClobberMemory();
    }
}

void BM_ComposeWholeScreen(benchmark::State &state)
{
    Scene &s = scene();
    QImage surface(Screen, QImage::Format_RGB32);
    for (auto _ : state) {
        s.image.invalidate();
        paintChanges(s.image, surface);
        benchmark::ClobberMemory();
    }
}

void BM_QPainterWholeScreen(benchmark::State &state)
{
    Scene &s = scene();
    QImage target(Screen, QImage::Format_RGB32);
    for (auto _ : state) {
        drawWithQPainter(target, s, s.word.paintRect().topLeft(), nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_LoadPicture(benchmark::State &state)
{
    const QString path = Scene::picturePath();
    // The picture on show stays until the next one has loaded, as in the saver.
    QImage shown = loadPictureForScreen(path, Screen).image;
    for (auto _ : state) {
        const PictureLoad load = loadPictureForScreen(path, Screen);
        if (load.image.size() != Screen)
            state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(load.image.constBits());
        shown = load.image;
    }
}

// libjpeg as its own example program uses it: stdio source, default output
// colours, at the scale that covers the screen (4/8 for this picture).
void BM_LibjpegScaledDecode(benchmark::State &state)
{
    const QByteArray path = QFile::encodeName(Scene::picturePath());
    for (auto _ : state) {
        std::FILE *file = std::fopen(path.constData(), "rb");
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, file);
        jpeg_read_header(&info, TRUE);
        info.scale_num = 4;
        info.scale_denom = 8;
        jpeg_start_decompress(&info);
        const size_t stride = size_t(info.output_width) * size_t(info.output_components);
        std::vector<JSAMPLE> pixels(stride * info.output_height);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        if (int(info.output_width) < Screen.width() || int(info.output_height) < Screen.height())
            state.SkipWithError("the scaled decode does not cover the screen");
        benchmark::DoNotOptimize(pixels.data());
    }
}

BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_QPainterFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ComposeWholeScreen)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_QPainterWholeScreen)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibjpegScaledDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    bench::initializeRepetitions(argc, argv, 7);

    scene();
    bench::RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Each row's repetitions spread around one value: the medians.
    using bench::Statistic;
    bench::printRatios(reporter, {
        {"frame_compose", "BM_ComposeFrame", "BM_QPainterFrame", Statistic::Median},
        {"whole_screen_compose", "BM_ComposeWholeScreen", "BM_QPainterWholeScreen", Statistic::Median},
        {"picture_load", "BM_LoadPicture", "BM_LibjpegScaledDecode", Statistic::Median},
    });
    return 0;
}
