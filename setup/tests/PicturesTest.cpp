/*
 * Decodes each built background JPEG with libjpeg and checks it is 1920×1080 RGB, decodes with no
 * warnings, and has brightness within a range that keeps both white and black words readable. A
 * second test runs the picture generator again into a temporary folder and requires files
 * identical to the built ones, so the pictures do not change from build to build. decode()
 * installs a longjmp error handler, so a corrupt file gives ok=false instead of ending the test
 * process.
 */
#include "tests/support/ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// ok stays false unless decoding reaches the end. pixels holds the rows top to bottom, each
// width*components bytes long.
struct DecodedPicture
{
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    int warnings = 0;
    std::vector<unsigned char> pixels;
};

// base must come first: libjpeg keeps a pointer to it, and leaveOnError casts that pointer back to
// the whole ErrorManager to reach jump.
struct ErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's default error_exit ends the process; jumping back to the setjmp in decode lets the
// test fail normally instead. It must never return, so it always jumps.
void leaveOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

DecodedPicture decode(const QByteArray &data)
{
    DecodedPicture picture;
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = leaveOnError;
    // setjmp returns non-zero only when leaveOnError jumps back. The decompressor is then
    // destroyed, and a default picture with ok false is returned.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return DecodedPicture();
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Asking for RGB makes output_components 3 for grayscale sources too, so the luma loop can
    // always step in threes.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.width = int(info.output_width);
    picture.height = int(info.output_height);
    picture.components = info.output_components;
    // Computed in size_t so the product cannot overflow int; 1920×1080×3 gives 6220800 bytes.
    picture.pixels.resize(std::size_t(picture.width) * picture.height * picture.components);
    while (info.output_scanline < info.output_height) {
        // output_scanline is the index of the next row, so each call writes one row at its own
        // offset.
        JSAMPROW row = &picture.pixels[std::size_t(info.output_scanline) * picture.width * picture.components];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // num_warnings counts problems libjpeg recovered from during the whole decode, such as corrupt
    // data.
    picture.warnings = int(errors.base.num_warnings);
    jpeg_destroy_decompress(&info);
    picture.ok = true;
    return picture;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString pictureFolder()
{
    return builtProgramFolder() + QStringLiteral("/pictures/");
}

QStringList pictureNames()
{
    // Sorted by name, so failures come in a stable order.
    return QDir(pictureFolder()).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

TEST(Pictures, AreFullHdJpegsInMidTones)
{
    const QStringList names = pictureNames();
    // At least five pictures must have been built.
    EXPECT_GE(names.size(), 5);
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const DecodedPicture picture = decode(contentOf(pictureFolder() + name));
        ASSERT_TRUE(picture.ok);
        EXPECT_EQ(picture.warnings, 0);
        EXPECT_EQ(picture.width, 1920);
        EXPECT_EQ(picture.height, 1080);
        ASSERT_EQ(picture.components, 3);
        // White and black words must both stay readable anywhere on the picture.
        int darkest = 255, lightest = 0;
        for (std::size_t i = 0; i < picture.pixels.size(); i += 3) {
            // Integer weighted brightness, 0–255: white (255,255,255) gives (299+587+114)×255/1000
            // = 255, and a grey of 100 on each channel gives 100.
            const int luma = (299 * picture.pixels[i] + 587 * picture.pixels[i + 1] + 114 * picture.pixels[i + 2]) / 1000;
            darkest = std::min(darkest, luma);
            lightest = std::max(lightest, luma);
        }
        // No pixel darker than 60 or lighter than 200.
        EXPECT_GE(darkest, 60);
        EXPECT_LE(lightest, 200);
    }
}

TEST(Pictures, ArePaintedTheSameOnEveryBuild)
{
    QTemporaryDir folder;
    QStringList again;
    // The new files get the built files' names, so each one is paired with its built file by file
    // name below.
    for (const QString &name : pictureNames())
        again.append(folder.filePath(name));
    ASSERT_FALSE(again.isEmpty());
    // The generator takes the output paths as its arguments and must exit with 0.
    ASSERT_EQ(QProcess::execute(QStringLiteral(MAKE_PICTURES), again), 0);
    for (const QString &path : again) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(contentOf(path), contentOf(pictureFolder() + QFileInfo(path).fileName()));
    }
}

} // namespace
