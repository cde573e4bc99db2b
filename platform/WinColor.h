#pragma once

#include <QColor>
#include <QtGlobal>

// Windows colour values (0x00BBGGRR, red in the low byte) are kept as they are
// in the settings files; these convert at the drawing and dialog edges.
namespace platform {

inline QColor colorFromWin(qint64 value)
{
    const quint32 v = quint32(value);
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

inline qint32 winFromColor(const QColor &color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

} // namespace platform
