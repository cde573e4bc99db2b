#include "screensaver/display/JpegPicture.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#ifndef JCS_EXTENSIONS
#error "The libjpeg-turbo API is needed (libjpeg62-turbo-dev): it decodes straight into 32-bit pixels."
#endif

namespace saver {

namespace {

// libjpeg ends a failed call through error_exit, which by default exits the
// process; here it jumps back to the decoder, which reports the failure.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void errorExit(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void emitMessage(j_common_ptr info, int level)
{
    // Warnings about odd but readable data are ignored, as viewers do; a file
    // cut short would show a grey remainder, so it counts as damaged.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<ErrorManager *>(info->err)->truncated = true;
}

// Adobe writes CMYK inverted; other writers do not.
quint32 cmykToRgb(const JSAMPLE *p, bool inverted)
{
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
        c = 255 - c;
        m = 255 - m;
        y = 255 - y;
        k = 255 - k;
    }
    return qRgb(c * k / 255, m * k / 255, y * k / 255);
}

// Where libjpeg reads the picture from: bytes read before, or the open file.
struct Source
{
    const QByteArray *bytes = nullptr;
    std::FILE *file = nullptr;
};

struct Decoder
{
    jpeg_decompress_struct info;
    ErrorManager errors;
    QImage image;
    std::vector<JSAMPLE> cmykRow;
    bool largePages = false;   // see decodeTarget
};

constexpr size_t LargePage = size_t(2) << 20;

// The decoded pixels, which are written once and, for a picture larger than
// the screen, dropped after the stretch. Each 4 KiB page of fresh memory costs
// a fault when first written, and on a virtual machine a screen-sized
// picture's thousands of faults can take longer than decoding it: memory for
// a large picture is asked for in pieces the kernel may back with 2 MiB pages.
// The first picture, decoded at the start, keeps ordinary memory: there a
// large page would only raise the start's peak.
QImage decodeTarget(int width, int height, bool largePages)
{
    const size_t bytes = size_t(width) * size_t(height) * sizeof(quint32);
    if (!largePages || bytes < LargePage)
        return QImage(width, height, QImage::Format_RGB32);
    const size_t length = (bytes + LargePage - 1) / LargePage * LargePage;
    void *pixels = std::aligned_alloc(LargePage, length);
    if (!pixels)
        return QImage();
    madvise(pixels, length, MADV_HUGEPAGE);   // a hint; without it the pages are small
    return QImage(static_cast<uchar *>(pixels), width, height, width * int(sizeof(quint32)), QImage::Format_RGB32,
                  std::free, pixels);
}

// How far decoding goes: the picture itself, or a check at the smallest size
// and the fastest settings. The check reads every marker and decodes every
// coefficient as the full decoding does; only the inverse transform and the
// upsampling, which cannot fail, are cut short.
enum class Pass { Picture, Check };

// Between setjmp and a longjmp out of libjpeg only this frame and libjpeg's own
// lie; everything that outlives a failure is in the Decoder.
bool decode(Decoder &d, const Source &source, QSize minSize, Pass pass)
{
    if (setjmp(d.errors.jump))
        return false;

    jpeg_create_decompress(&d.info);
    if (source.file)
        jpeg_stdio_src(&d.info, source.file);
    else
        jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char *>(source.bytes->constData()),
                     static_cast<unsigned long>(source.bytes->size()));
    jpeg_read_header(&d.info, TRUE);

    d.info.scale_denom = 8;
    if (pass == Pass::Check) {
        d.info.scale_num = 1;
        d.info.dct_method = JDCT_IFAST;
        d.info.do_fancy_upsampling = FALSE;
    } else {
        // Left at 8/8 when even the full size does not cover minSize.
        for (unsigned num = 1; num <= 8; ++num) {
            d.info.scale_num = num;
            jpeg_calc_output_dimensions(&d.info);
            if (int(d.info.output_width) >= minSize.width() && int(d.info.output_height) >= minSize.height())
                break;
        }
    }

    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        d.info.out_color_space = JCS_CMYK;
    else
        d.info.out_color_space = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

    jpeg_start_decompress(&d.info);
    const int width = int(d.info.output_width);
    const int height = int(d.info.output_height);
    d.image = decodeTarget(width, height, d.largePages);
    if (d.image.isNull()) {
        std::snprintf(d.errors.message, sizeof d.errors.message, "not enough memory for %d x %d pixels", width,
                      height);
        return false;
    }
    if (cmyk)
        d.cmykRow.resize(size_t(width) * 4);

    while (d.info.output_scanline < d.info.output_height) {
        const int y = int(d.info.output_scanline);
        if (cmyk) {
            JSAMPROW row = d.cmykRow.data();
            jpeg_read_scanlines(&d.info, &row, 1);
            auto *line = reinterpret_cast<quint32 *>(d.image.scanLine(y));
            for (int x = 0; x < width; ++x)
                line[x] = cmykToRgb(row + 4 * x, d.info.saw_Adobe_marker);
        } else {
            JSAMPROW rows[16];
            const int count = std::min(16, height - y);
            for (int i = 0; i < count; ++i)
                rows[i] = d.image.scanLine(y + i);
            jpeg_read_scanlines(&d.info, rows, JDIMENSION(count));
        }
        if (d.errors.truncated) {
            std::snprintf(d.errors.message, sizeof d.errors.message, "the file ends before the picture does");
            return false;
        }
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

// Far more than any picture for a screen holds, even a large photograph's.
constexpr qint64 PictureSizeLimit = qint64(256) << 20;

// Reads the file whole; anything but a regular file, a file past the bound or
// a read error gives an error.
CheckedPicture readPictureFile(const QString &path)
{
    platform::WholeFile file = platform::readRegularFile(path, PictureSizeLimit);
    if (!file.ok())
        return {QByteArray(), QStringLiteral("%1: %2").arg(path, file.error)};
    return {std::move(file.bytes), QString()};
}

PictureLoad decodeFrom(const Source &source, const QString &path, QSize minSize, Pass pass, bool largePages)
{
    PictureLoad result;
    Decoder d;
    d.largePages = largePages;
    std::memset(&d.info, 0, sizeof d.info);
    d.info.err = jpeg_std_error(&d.errors.base);
    d.errors.base.error_exit = errorExit;
    d.errors.base.emit_message = emitMessage;
    d.errors.message[0] = '\0';
    d.errors.truncated = false;

    const bool decoded = decode(d, source, minSize, pass);
    jpeg_destroy_decompress(&d.info);

    if (decoded)
        result.image = std::move(d.image);
    else
        result.error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(d.errors.message));
    return result;
}

PictureLoad stretchToScreen(PictureLoad load, QSize screen)
{
    if (!load.ok() || load.image.size() == screen)
        return load;
    // Opaque pixels are the same bytes in both forms, and Qt's smooth scaling
    // gives the same pixels for them in either, but it has a vectorised path
    // only for the one with alpha.
    load.image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    load.image = load.image.scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    load.image.reinterpretAsFormat(QImage::Format_RGB32);
    return load;
}

} // namespace

PictureLoad decodeJpeg(const QString &path, QSize minSize)
{
    // Streamed from the file: a copy of it in memory would be more fresh pages.
    QString error;
    const int fd = platform::openRegularFile(path, O_RDONLY, &error);
    if (fd < 0)
        return {QImage(), QStringLiteral("%1: %2").arg(path, error)};
    std::FILE *file = ::fdopen(fd, "rb");
    if (!file) {
        error = qt_error_string(errno);
        ::close(fd);
        return {QImage(), QStringLiteral("%1: %2").arg(path, error)};
    }
    PictureLoad load = decodeFrom(Source{nullptr, file}, path, minSize, Pass::Picture, true);
    std::fclose(file);
    return load;
}

PictureLoad loadPictureForScreen(const QString &path, QSize screen)
{
    if (screen.isEmpty())
        return {QImage(), QStringLiteral("%1: no screen to fit the picture to").arg(path)};
    return stretchToScreen(decodeJpeg(path, screen), screen);
}

CheckedPicture checkPictureForScreen(const QString &path, QSize screen)
{
    if (screen.isEmpty())
        return {QByteArray(), QStringLiteral("%1: no screen to fit the picture to").arg(path)};
    CheckedPicture file = readPictureFile(path);
    if (file.ok()) {
        const PictureLoad check = decodeFrom(Source{&file.bytes, nullptr}, path, screen, Pass::Check, false);
        if (!check.ok())
            file = {QByteArray(), check.error};
    }
    return file;
}

PictureLoad decodeCheckedPicture(CheckedPicture file, const QString &path, QSize screen)
{
    if (!file.ok())
        return {QImage(), file.error};
    PictureLoad load = decodeFrom(Source{&file.bytes, nullptr}, path, screen, Pass::Picture, false);
    file.bytes = QByteArray();   // not kept through the stretching, when memory use peaks
    return stretchToScreen(std::move(load), screen);
}

} // namespace saver
