/*
 * Reaches the X server through Qt's xcb connection to intern atoms and find the running window
 * manager's name. windowManagerWindow reads the root window's _NET_SUPPORTING_WM_CHECK and keeps
 * the window it names only if that window's attributes can be fetched; windowManagerName then
 * reads that window's _NET_WM_NAME as UTF8_STRING. Each request waits for its reply. Off xcb, each
 * function answers empty, 0 or XCB_ATOM_NONE.
 */
#include "platform/X11WindowManager.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

// xcb replies are allocated for the caller to free with free(); this pointer does so when it goes.
template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // Asks for at most 64 32-bit units (256 bytes) from offset 0, without deleting the property; a
    // longer value arrives cut.
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, name, type, 0, 64), nullptr),
        &std::free);
    // Errors go unreturned (nullptr), so a failed request simply gives no reply and the empty
    // value.
    if (!reply)
        return QByteArray();
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

} // namespace

xcb_connection_t *x11Connection()
{
    // Only the xcb platform has an X connection; under any other platform this answers nullptr.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

quint32 x11Atom(const char *name)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return XCB_ATOM_NONE;
    // only_if_exists is 0, so the server creates the atom if it has none of that name.
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

quint32 windowManagerWindow()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return 0;
    // The root window of the first screen.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const QByteArray check = property(connection, root, x11Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    // A WINDOW property holds one 32-bit id; any other length, an absent property included, means
    // no window is named.
    if (check.size() != 4)
        return 0;
    xcb_window_t manager = 0;
    std::memcpy(&manager, check.constData(), 4);
    // The property may name a window that no longer exists; its attributes then cannot be fetched
    // and 0 is answered.
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, manager), nullptr),
        &std::free);
    return attributes ? manager : 0;
}

QByteArray windowManagerName()
{
    const xcb_window_t manager = windowManagerWindow();
    if (manager == 0)
        return QByteArray();
    // x11Connection is asked again; it is non-null here, as windowManagerWindow found a window
    // through it.
    return property(x11Connection(), manager, x11Atom("_NET_WM_NAME"), x11Atom("UTF8_STRING"));
}

} // namespace platform
