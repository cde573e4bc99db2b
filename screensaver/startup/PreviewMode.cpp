#include "screensaver/startup/PreviewMode.h"

#include <QGuiApplication>
#include <QPainter>

#include <xcb/xcb.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace saver {

namespace {

constexpr auto TickPause = std::chrono::milliseconds(10);
constexpr int PreviewPointSize = 14;
constexpr int DotsPerMeter96Dpi = 3780;

struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template<typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

struct ConnectionDeleter
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, ConnectionDeleter>;

enum class HostState { Destroyed, Hidden, Viewable };

// One round trip; an error reply (the window is gone) or a broken connection
// counts as destroyed. Errors of earlier requests are dropped on the way.
HostState hostState(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_generic_error_t *error = nullptr;
    XcbReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), &error));
    std::free(error);
    while (xcb_generic_event_t *event = xcb_poll_for_event(connection))
        std::free(event);
    if (!reply || xcb_connection_has_error(connection))
        return HostState::Destroyed;
    return reply->map_state == XCB_MAP_STATE_VIEWABLE ? HostState::Viewable : HostState::Hidden;
}

// The picture in the host window's own pixel layout, ready for PutImage.
struct ServerImage
{
    std::vector<quint8> bytes;
    int width = 0;
    int height = 0;
    int stride = 0;
    quint8 depth = 0;
};

// Scales an 8-bit channel into a visual's colour mask.
quint32 channelBits(int value, quint32 mask)
{
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const quint32 scaled = bits <= 8 ? quint32(value) >> (8 - bits) : quint32(value) << (bits - 8);
    return (scaled << shift) & mask;
}

// Only direct-colour visuals of 16, 24 or 32 bits per pixel are drawn into;
// any other host gets no picture but is still watched until it goes.
ServerImage toServerImage(xcb_connection_t *connection, xcb_visualid_t visualId, quint8 depth,
                          const QImage &picture, int width, int height)
{
    ServerImage image;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_visualtype_t *visual = nullptr;
    for (auto roots = xcb_setup_roots_iterator(setup); roots.rem && !visual; xcb_screen_next(&roots)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(roots.data); depths.rem && !visual;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == visualId) {
                    visual = visuals.data;
                    break;
                }
            }
        }
    }
    const xcb_format_t *format = nullptr;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            format = formats.data;
    }
    if (!visual || !format
        || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR && visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR))
        return image;
    const int bytesPerPixel = format->bits_per_pixel / 8;
    if (format->bits_per_pixel % 8 != 0 || bytesPerPixel < 2 || bytesPerPixel > 4)
        return image;

    const int padBytes = std::max(1, int(format->scanline_pad) / 8);
    image.width = width;
    image.height = height;
    image.depth = depth;
    image.stride = (width * bytesPerPixel + padBytes - 1) / padBytes * padBytes;
    image.bytes.assign(size_t(image.stride) * size_t(height), 0);
    const bool msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    // Bits of the depth outside the colour masks are alpha on 32-bit visuals: opaque.
    const quint32 depthBits = depth >= 32 ? 0xffffffffu : (1u << depth) - 1;
    const quint32 alpha = depthBits & ~(visual->red_mask | visual->green_mask | visual->blue_mask);
    for (int y = 0; y < height; ++y) {
        const QRgb *source = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        quint8 *target = image.bytes.data() + size_t(y) * size_t(image.stride);
        for (int x = 0; x < width; ++x, target += bytesPerPixel) {
            const quint32 pixel = alpha | channelBits(qRed(source[x]), visual->red_mask)
                | channelBits(qGreen(source[x]), visual->green_mask)
                | channelBits(qBlue(source[x]), visual->blue_mask);
            for (int b = 0; b < bytesPerPixel; ++b) {
                const int shift = 8 * (msbFirst ? bytesPerPixel - 1 - b : b);
                target[b] = quint8(pixel >> shift);
            }
        }
    }
    return image;
}

// PutImage in bands of rows that fit into one request.
void putImage(xcb_connection_t *connection, xcb_window_t window, xcb_gcontext_t gc, const ServerImage &image)
{
    if (image.bytes.empty())
        return;
    const size_t maxRequest = size_t(xcb_get_maximum_request_length(connection)) * 4;
    const size_t headroom = 64;   // the request's own header
    const int rowsPerBand = std::max<int>(1, int((maxRequest - headroom) / size_t(image.stride)));
    for (int top = 0; top < image.height; top += rowsPerBand) {
        const int rows = std::min(rowsPerBand, image.height - top);
        xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, quint16(image.width), quint16(rows),
                      0, qint16(top), 0, image.depth, quint32(rows * image.stride),
                      image.bytes.data() + size_t(top) * size_t(image.stride));
    }
    xcb_flush(connection);
}

} // namespace

std::optional<quint32> parsePreviewWindow(const QString &text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

QImage makePreviewPicture(int windowWidth, int windowHeight)
{
    QImage picture(windowWidth + 1, windowHeight + 1, QImage::Format_RGB32);
    // Points are taken at 96 dpi, the size the preview was laid out for.
    picture.setDotsPerMeterX(DotsPerMeter96Dpi);
    picture.setDotsPerMeterY(DotsPerMeter96Dpi);
    picture.fill(Qt::white);

    QPainter painter(&picture);
    QFont font = QGuiApplication::font();
    font.setPointSize(PreviewPointSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const int ascent = painter.fontMetrics().ascent();
    const struct
    {
        int left;
        int top;
        const char *word;
    } words[] = {{10, 10, "Lexamore"}, {30, 30, "Tutor"}, {50, 50, "Screen"}, {70, 70, "Saver"}};
    // Each point is the top left of the word's text cell.
    for (const auto &w : words)
        painter.drawText(QPoint(w.left, w.top + ascent), QString::fromLatin1(w.word));
    return picture;
}

int runPreviewMode(const SaverContext &context)
{
    const std::optional<quint32> window = parsePreviewWindow(context.SecondArgument);
    if (!window) {
        if (context.SecondArgument.isEmpty())
            std::fprintf(stderr, "Lexamore_Tutor_Screensaver: the preview needs a window number as its second argument.\n");
        else
            std::fprintf(stderr, "Lexamore_Tutor_Screensaver: \"%s\" is not a decimal window number.\n",
                         qPrintable(context.SecondArgument));
        return 1;
    }

    // Our own X connection: the host is a foreign window that may vanish at any
    // moment, and every request on it must be allowed to fail quietly.
    XcbConnection connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "Lexamore_Tutor_Screensaver: cannot reach the X display for the preview.\n");
        return 0;
    }
    xcb_connection_t *c = connection.get();

    for (;;) {
        const HostState state = hostState(c, *window);
        if (state == HostState::Destroyed)
            return 0;
        if (state == HostState::Viewable)
            break;
        std::this_thread::sleep_for(TickPause);
    }

    xcb_generic_error_t *error = nullptr;
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *window), &error));
    std::free(error);
    XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, *window), &error));
    std::free(error);
    if (!attributes || !geometry)
        return 0;

    // Qt only renders the text here; it must not open a display of its own,
    // which would end the process if the X server went away.
    int qtArgc = 3;
    char programName[] = "Lexamore_Tutor_Screensaver";
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char *qtArgv[] = {programName, platformOption, offscreen, nullptr};
    QGuiApplication application(qtArgc, qtArgv);

    const QImage picture = makePreviewPicture(geometry->width, geometry->height);
    const ServerImage image = toServerImage(c, attributes->visual, geometry->depth, picture, geometry->width,
                                            geometry->height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, *window, 0, nullptr);

    while (hostState(c, *window) == HostState::Viewable) {
        putImage(c, *window, gc, image);
        std::this_thread::sleep_for(TickPause);
    }
    return 0;
}

} // namespace saver
