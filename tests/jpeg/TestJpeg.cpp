/*
 * Writes JPEG files through libjpeg's compressor and builds a noisy two-coloured picture to feed
 * it. writeJpeg converts the picture to 32-bit RGB. It then packs each scanline into a byte row of
 * one, three or four samples per pixel, depending on the colour model, and hands libjpeg one row
 * at a time. halvesPicture draws its noise from a fixed-seed xorshift generator, so the same size
 * always gives the same pixels.
 */
#include "tests/jpeg/TestJpeg.h"

#include <QFile>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace saver::test {

bool writeJpeg(const QString &path, const QImage &picture, JpegColors colors, int quality)
{
    std::FILE *file = std::fopen(QFile::encodeName(path).constData(), "wb");
    // Returns before any libjpeg state exists, so nothing needs destroying on this path.
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    // Gray gives 1 sample per pixel, Rgb gives 3, and AdobeCmyk, the only remaining case, gives 4.
    const int components = colors == JpegColors::Gray ? 1 : colors == JpegColors::Rgb ? 3 : 4;
    info.input_components = components;
    info.in_color_space = colors == JpegColors::Gray ? JCS_GRAYSCALE : colors == JpegColors::Rgb ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    if (colors == JpegColors::AdobeCmyk)
        jpeg_set_colorspace(&info, JCS_YCCK);   // written with an Adobe marker, inverted as Adobe does
    // TRUE limits the quantization tables to baseline values of 1 to 255.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    // One row buffer is reused for every scanline; a 100-pixel-wide Rgb picture gives 300 samples.
    std::vector<JSAMPLE> row(size_t(picture.width()) * components);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    while (info.next_scanline < info.image_height) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(info.next_scanline)));
        for (int x = 0; x < picture.width(); ++x) {
            JSAMPLE *p = row.data() + x * components;
            const int r = qRed(line[x]), g = qGreen(line[x]), b = qBlue(line[x]);
            if (colors == JpegColors::Gray) {
                p[0] = JSAMPLE(qGray(line[x]));
            } else if (colors == JpegColors::Rgb) {
                p[0] = JSAMPLE(r);
                p[1] = JSAMPLE(g);
                p[2] = JSAMPLE(b);
            } else {
                // Inverted CMYK with no black: each ink sample is the colour itself.
                p[0] = JSAMPLE(r);
                p[1] = JSAMPLE(g);
                p[2] = JSAMPLE(b);
                p[3] = 255;
            }
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The result of fclose is returned, so a failed final flush also reports false.
    return std::fclose(file) == 0;
}

QImage halvesPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // Xorshift32 with shifts 13, 17 and 5 from a nonzero seed never reaches zero.
    quint32 state = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // The top 4 bits give a grain of 0 to 15, so the left half's red runs from 235 to 250.
            const int grain = int(state >> 28);
            line[x] = x < size.width() / 2 ? qRgb(235 + grain, grain, grain) : qRgb(grain, grain, 235 + grain);
        }
    }
    return picture;
}

} // namespace saver::test
