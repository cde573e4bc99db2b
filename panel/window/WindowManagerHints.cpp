#include "panel/window/WindowManagerHints.h"

#include "platform/X11WindowManager.h"

#include <QCoreApplication>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace panel {

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

std::vector<xcb_atom_t> atomList(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return {};
    const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

} // namespace

void markNotInTaskBar(QWidget &window)
{
    xcb_connection_t *connection = platform::x11Connection();
    if (!connection)
        return;
    const auto self = xcb_window_t(window.winId());
    const xcb_atom_t state = platform::x11Atom("_NET_WM_STATE");
    std::vector<xcb_atom_t> states = atomList(connection, self, state);
    for (const char *name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t skip = platform::x11Atom(name);
        if (std::find(states.begin(), states.end(), skip) == states.end())
            states.push_back(skip);
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, self, state, XCB_ATOM_ATOM, 32, uint32_t(states.size()),
                        states.data());
    xcb_flush(connection);
}

namespace {

bool leftButtonHeld()
{
    xcb_connection_t *connection = platform::x11Connection();
    if (!connection)
        return true;
    const Owned<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, rootOf(connection)), nullptr), &std::free);
    return pointer && (pointer->mask & XCB_BUTTON_MASK_1);
}

} // namespace

bool windowManagerMoveResize(QWidget &window, const QPoint &pressGlobal, Qt::Edges edges)
{
    xcb_connection_t *connection = platform::x11Connection();
    if (!connection || !window.windowHandle())
        return false;
    const xcb_window_t root = rootOf(connection);
    const xcb_atom_t moveResize = platform::x11Atom("_NET_WM_MOVERESIZE");
    const std::vector<xcb_atom_t> supported = atomList(connection, root, platform::x11Atom("_NET_SUPPORTED"));
    if (std::find(supported.begin(), supported.end(), moveResize) == supported.end() || platform::windowManagerWindow() == 0)
        return false;
    // A window manager given a move after the release would move the window
    // with no button down, until the next click.
    if (!leftButtonHeld())
        return false;
    // The directions of the desktop standard, clockwise from the top left
    // corner; 8 is a move.
    uint32_t direction = 8;
    const bool left = edges & Qt::LeftEdge, right = edges & Qt::RightEdge;
    const bool top = edges & Qt::TopEdge, bottom = edges & Qt::BottomEdge;
    if (top && left)
        direction = 0;
    else if (top && right)
        direction = 2;
    else if (bottom && right)
        direction = 4;
    else if (bottom && left)
        direction = 6;
    else if (top)
        direction = 1;
    else if (right)
        direction = 3;
    else if (bottom)
        direction = 5;
    else if (left)
        direction = 7;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = moveResize;
    // From where the button went down, not from where the pointer is now: the
    // window manager moves the window by the pointer's way from there, so the
    // grabbed spot or edge stays under it from the first step on.
    message.data.data32[0] = uint32_t(pressGlobal.x());
    message.data.data32[1] = uint32_t(pressGlobal.y());
    message.data.data32[2] = direction;
    message.data.data32[3] = 1;   // the left button
    message.data.data32[4] = 1;   // from an application
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
    return true;
}

DestroyedWindowWatch::DestroyedWindowWatch(const QWidget &window, std::function<void()> onDestroyed)
    : m_window(window)
    , m_onDestroyed(std::move(onDestroyed))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DestroyedWindowWatch::~DestroyedWindowWatch()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeNativeEventFilter(this);
}

bool DestroyedWindowWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || !m_onDestroyed)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    const auto *destroyed = reinterpret_cast<const xcb_destroy_notify_event_t *>(event);
    // Qt's own windows go when Qt destroys them, after the watch's window
    // changed its id; the id asked for here is the one in use.
    if (m_window.internalWinId() == 0 || destroyed->window != xcb_window_t(m_window.internalWinId()))
        return false;
    // Out of the event dispatch, which the end may run an event loop in.
    QTimer::singleShot(0, QCoreApplication::instance(), [callback = std::exchange(m_onDestroyed, {})] { callback(); });
    return false;
}

} // namespace panel
