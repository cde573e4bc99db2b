#pragma once

#include <QByteArray>
#include <QtGlobal>

struct xcb_connection_t;

// The X server and the window manager as they answer on Qt's own connection,
// for what Qt does not tell. Off the X11 platform (the tests' offscreen one)
// there is no connection and no window manager.
namespace platform {

xcb_connection_t *x11Connection();

// The atom of that name (interned if new); XCB_ATOM_NONE without a connection.
quint32 x11Atom(const char *name);

// The window by which a window manager of the desktop standards says it runs
// (_NET_SUPPORTING_WM_CHECK on the root), or 0: none runs, or the one that set
// it has ended and left its word behind.
quint32 windowManagerWindow();

// The running window manager's name (_NET_WM_NAME, "Xfwm4"); empty where none runs.
QByteArray windowManagerName();

} // namespace platform
