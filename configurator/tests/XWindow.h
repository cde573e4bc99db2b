#pragma once

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

// Looking at and driving real windows under the test's Xvfb.
namespace configurator::test {

inline bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(30);
    }
    return true;
}

inline QByteArray xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(5000);
    return process.readAllStandardOutput().trimmed();
}

// The visible windows of that exact title.
inline QByteArrayList windowsNamed(const QString &title)
{
    const QByteArray out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    u'^' + QRegularExpression::escape(title) + u'$'});
    return out.isEmpty() ? QByteArrayList() : out.split('\n');
}

// The window's client area on the screen.
inline QRect windowGeometry(const QByteArray &window)
{
    const QByteArray out = xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                                    QString::fromLatin1(window)});
    int x = 0, y = 0, w = 0, h = 0;
    for (const QByteArray &line : out.split('\n')) {
        const QByteArrayList kv = line.split('=');
        if (kv.size() != 2)
            continue;
        const int v = kv[1].toInt();
        if (kv[0] == "X") x = v;
        else if (kv[0] == "Y") y = v;
        else if (kv[0] == "WIDTH") w = v;
        else if (kv[0] == "HEIGHT") h = v;
    }
    return {x, y, w, h};
}

inline void click(const QPoint &at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(60);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(150);
}

inline void key(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
    QThread::msleep(150);
}

// The root window's pixels as the server holds them.
inline QImage grabScreen()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          quint16(width), quint16(height), ~0u),
                            nullptr),
        &std::free);
    QImage image;
    if (reply && reply->depth == 24) {
        image = QImage(width, height, QImage::Format_RGB32);
        const uchar *data = xcb_get_image_data(reply.get());
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), data + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    }
    xcb_disconnect(connection);
    return image;
}

} // namespace configurator::test
