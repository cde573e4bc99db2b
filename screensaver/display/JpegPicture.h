#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Background pictures: JPEG files decoded with libjpeg, using its DCT scaling
// to decode a large picture at the smallest size that still covers the
// screen, then stretched to the screen once.
namespace saver {

struct PictureLoad
{
    QImage image;   // Format_RGB32; null when the file could not be loaded
    QString error;  // why not, for the log or a test
    bool ok() const { return !image.isNull(); }
};

// The picture at the smallest of libjpeg's scaled sizes (1/8 to 8/8) that is
// at least minSize in both directions, or at full size when none is.
PictureLoad decodeJpeg(const QString &path, QSize minSize);

// The picture stretched to exactly screen (its proportions not kept). A file
// that is missing, no regular file (a folder, FIFO or device), not a JPEG or
// damaged gives no image and an error.
PictureLoad loadPictureForScreen(const QString &path, QSize screen);

// A picture file read whole and checked for every fault that decoding it can
// meet, so that its decoding at the screen's size, which takes far longer, can
// run on another thread and can no longer fail (short of memory).
struct CheckedPicture
{
    QByteArray bytes;   // the file's content; empty when error is set
    QString error;      // as a PictureLoad's
    bool ok() const { return error.isEmpty(); }
};

// Fails exactly where loadPictureForScreen fails, at a fraction of its cost.
CheckedPicture checkPictureForScreen(const QString &path, QSize screen);
// The same check before the screen is known: it fails where
// loadPictureForScreen fails for any screen.
CheckedPicture checkPicture(const QString &path);

// What loadPictureForScreen gives for that file; safe on any thread.
PictureLoad decodeCheckedPicture(CheckedPicture file, const QString &path, QSize screen);

// The stretch uses the processor's widest vectors it knows (AVX2, SSE4.1)
// where present. Each narrower limit gives the same pixels, for a test to
// compare the code for other processors. Not to be called while pictures load.
enum class StretchVectors { Widest, UpToSse41, Sse2 };
void limitStretchVectors(StretchVectors widest);

} // namespace saver
