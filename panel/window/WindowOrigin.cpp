/*
 * Asks the X server where a top-level window's client area lies, and moves the widget when Qt's
 * idea of it differs. screenOrigin falls back on QWidget::geometry().topLeft() whenever the
 * connection, the window handle or a reply is missing. In those cases syncOrigin finds no
 * difference and changes nothing.
 */
#include "panel/window/WindowOrigin.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace panel {

QPoint screenOrigin(const QWidget &window)
{
    // Other platforms (the tests' offscreen one) may answer with no connection.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    // The platform name check keeps the xcb calls off any other platform, even when a connection
    // is returned.
    if (!connection || QGuiApplication::platformName() != QLatin1String("xcb") || !window.windowHandle())
        return window.geometry().topLeft();
    const auto self = xcb_window_t(window.winId());
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, self), nullptr), &std::free);
    if (!geometry)
        return window.geometry().topLeft();
    // The window's own 0,0 is translated into root coordinates, which gives its place whatever
    // frame surrounds it. The geometry reply is needed only to name the root.
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> origin(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, self, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    return origin ? QPoint(origin->dst_x, origin->dst_y) : window.geometry().topLeft();
}

void syncOrigin(QWidget &window)
{
    // Only a visible window in the normal state is synced.
    if (!window.isVisible() || window.isMaximized() || window.isFullScreen())
        return;
    const QPoint origin = screenOrigin(window);
    // move() sets the frame's position, so the frame offset is added back. For example, an origin
    // of 200,130 with pos -5,-25 and geometry top-left 0,0 moves to 195,105.
    if (origin != window.geometry().topLeft())
        window.move(origin + (window.pos() - window.geometry().topLeft()));
}

} // namespace panel
