#pragma once

#include <QImage>
#include <QString>

// Writes JPEG files for tests and benchmarks with libjpeg itself.
namespace saver::test {

enum class JpegColors { Rgb, Gray, AdobeCmyk };

// The picture's pixels written as the chosen colour model; true on success.
bool writeJpeg(const QString &path, const QImage &picture, JpegColors colors = JpegColors::Rgb, int quality = 90);

// A picture of the size with a red left half and a blue right half, and a
// little noise so that it compresses like a photograph.
QImage halvesPicture(QSize size);

} // namespace saver::test
