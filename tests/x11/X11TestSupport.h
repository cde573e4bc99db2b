#pragma once

#include <QByteArrayList>
#include <QProcess>
#include <QImage>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

struct xcb_connection_t;

// What the tests of the real programs under Xvfb share: the screen's pixels,
// polling, xdotool and the windows it finds.
namespace x11test {

// The root window's pixels as the server holds them; null when the server
// gives no 24-bit picture.
QImage grabScreen();
// Each channel within the tolerance.
bool near(QRgb pixel, QRgb expected, int tolerance = 24);
// Polls until done() holds; false when the time is up first.
bool waitFor(const std::function<bool()> &done, int timeoutMs);

// Runs xdotool; true when it succeeded.
bool xdotool(const QStringList &arguments);
// Runs xdotool and returns what it printed, trimmed.
QByteArray xdotoolOutput(const QStringList &arguments, int timeoutMs = 5000);

quint32 rootWindow();
// The title window managers show: _NET_WM_NAME, in UTF-8.
QString windowTitle(quint32 window);
// An xdotool name pattern (an extended POSIX expression) matching exactly title.
QString exactName(const QString &title);
// The ids of the visible windows whose name matches the pattern.
QByteArrayList visibleWindows(const QString &namePattern);
// Whether a popup shows: a viewable top-level window that bypasses the window
// manager, as menus, drop-down lists and tool tips do. (A reopened Qt menu may
// no longer carry a menu's window type, so the type tells nothing.)
bool popupShown();
// The names of the window's _NET_WM_STATE atoms.
QByteArrayList windowStates(quint32 window);
// The least size of the window's WM_NORMAL_HINTS; invalid when it gives none.
QSize minimumSizeHint(quint32 window);
// The window's client area on the screen.
QRect windowGeometry(quint64 window);

// The path of a screenshot in the folder, made if missing.
QString screenshotPath(const QString &folder, const QString &fileName);

// A frameless, always-on-top window of one colour (the X server paints it),
// as the panel is, for as long as the object lives.
class AlwaysOnTopWindow
{
public:
    AlwaysOnTopWindow(const QRect &at, QRgb color);
    ~AlwaysOnTopWindow();
    AlwaysOnTopWindow(const AlwaysOnTopWindow &) = delete;
    AlwaysOnTopWindow &operator=(const AlwaysOnTopWindow &) = delete;

    // Until it is shown; a window manager that was still starting may have
    // let its first map request go, so it is asked again meanwhile.
    bool waitUntilShown(int timeoutMs);

private:
    xcb_connection_t *m_connection = nullptr;
    quint32 m_window = 0;
};

// A window manager on the display for as long as the object lives, by its
// program's name (openbox, xfwm4, icewm, fluxbox); none for an empty name. It
// and whatever it started end with the object, or with the display.
class WindowManager
{
public:
    explicit WindowManager(const QString &name);
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Once it manages the screen (it has announced itself on the root window).
    bool waitUntilManaging(int timeoutMs);

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace x11test
