/*
 * Opens a connection of its own to the display named by DISPLAY, requires the screen-saver
 * extension at version 1.1 or later, and asks each screen's root window for screen-saver notify
 * events. On any failure the connection stays null and m_error tells why. While the connection is
 * null, every other method returns false or -1, or does nothing. takeActivation empties the event
 * queue and reports whether any notify said the saver came on. resetServerSaver and setSuspended
 * each send one request and flush it at once, so the server acts before the caller goes back to
 * its event loop.
 */
#include "idle/watch/ScreenSaverTimer.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace idle {

ScreenSaverTimer::ScreenSaverTimer()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        m_error = QStringLiteral("no X display (DISPLAY is not set); Wayland-only desktops are not covered");
        return;
    }
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect hands back a connection object even when it fails, and that object still has
        // to be freed.
        xcb_disconnect(connection);
        m_error = QStringLiteral("cannot connect to the X display %1").arg(qEnvironmentVariable("DISPLAY"));
        return;
    }
    // xcb caches the extension data; first_event is the base to which the extension's event codes
    // are added on this server.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_screensaver_id);
    // Suspending the timer needs version 1.1.
    std::unique_ptr<xcb_screensaver_query_version_reply_t, decltype(&std::free)> version(
        extension && extension->present
            ? xcb_screensaver_query_version_reply(connection, xcb_screensaver_query_version(connection, 1, 1),
                                                  nullptr)
            : nullptr,
        &std::free);
    // The version is compared as a pair: 1.0 is refused, while 1.1 and 2.0 pass.
    if (!version || version->server_major_version < 1
        || (version->server_major_version == 1 && version->server_minor_version < 1)) {
        xcb_disconnect(connection);
        m_error = QStringLiteral("the X server has no screen-saver extension 1.1");
        return;
    }
    // Kept because takeActivation matches the notify event by this server-assigned base.
    m_firstEvent = extension->first_event;
    // Each screen's root window is selected, so a notify comes whichever screen's timer fires.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it))
        xcb_screensaver_select_input(connection, it.data->root, XCB_SCREENSAVER_EVENT_NOTIFY_MASK);
    // Flushed so the selection reaches the server before anything waits on the socket.
    xcb_flush(connection);
    m_connection = connection;
}

ScreenSaverTimer::~ScreenSaverTimer()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

int ScreenSaverTimer::fileDescriptor() const
{
    return m_connection ? xcb_get_file_descriptor(m_connection) : -1;
}

bool ScreenSaverTimer::takeActivation()
{
    if (!m_connection)
        return false;
    bool activated = false;
    // The whole queue is emptied, because the notifier fires only when the socket turns readable;
    // events left in the queue would wait until the next read.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit of response_type marks an event sent by another client; masking it lets
        // those events match too.
        if ((event->response_type & 0x7f) == m_firstEvent + XCB_SCREENSAVER_NOTIFY) {
            const auto *notify = reinterpret_cast<const xcb_screensaver_notify_event_t *>(event);
            // An on notify followed by an off notify in the same pass still counts as a firing.
            activated = activated || notify->state == XCB_SCREENSAVER_STATE_ON;
        }
        std::free(event);
    }
    return activated;
}

bool ScreenSaverTimer::connectionLost() const
{
    return !m_connection || xcb_connection_has_error(m_connection);
}

bool ScreenSaverTimer::serverSaverOn() const
{
    if (!m_connection)
        return false;
    // Only the first screen's state is asked for.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(m_connection, xcb_screensaver_query_info(m_connection, root), nullptr),
        &std::free);
    // Cycle: on, and changing its pattern.
    return info && (info->state == XCB_SCREENSAVER_STATE_ON || info->state == XCB_SCREENSAVER_STATE_CYCLE);
}

void ScreenSaverTimer::resetServerSaver()
{
    if (!m_connection)
        return;
    xcb_force_screen_saver(m_connection, XCB_SCREEN_SAVER_RESET);
    xcb_flush(m_connection);
}

void ScreenSaverTimer::setSuspended(bool suspended)
{
    if (!m_connection)
        return;
    xcb_screensaver_suspend(m_connection, suspended ? 1 : 0);
    xcb_flush(m_connection);
}

} // namespace idle
