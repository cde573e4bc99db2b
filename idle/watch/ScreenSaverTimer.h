#pragma once

#include <QString>

struct xcb_connection_t;

namespace idle {

// The X server's screen-saver timer (the MIT screen-saver extension, set with
// `xset s SECONDS`) on one connection of our own: it tells when the timer fires,
// takes the server's own blanking down, and holds the timer while our saver runs.
class ScreenSaverTimer
{
public:
    // Connects to the display named by DISPLAY; see isOpen() and error().
    ScreenSaverTimer();
    ~ScreenSaverTimer();
    ScreenSaverTimer(const ScreenSaverTimer &) = delete;
    ScreenSaverTimer &operator=(const ScreenSaverTimer &) = delete;

    bool isOpen() const { return m_connection != nullptr; }
    QString error() const { return m_error; }

    // For waiting on the connection in an event loop.
    int fileDescriptor() const;

    // Reads what the server sent; true when the timer fired (the server's
    // screen saver came on) since the last call. False also when the
    // connection broke: see connectionLost().
    bool takeActivation();
    bool connectionLost() const;

    // Whether the server's screen saver is on now (its timer fired, or it was
    // switched on, before this connection listened).
    bool serverSaverOn() const;

    // Ends the server's own screen saver (blanking or pattern) at once.
    void resetServerSaver();
    // While suspended the timer does not fire; resumed, it counts idle time again.
    void setSuspended(bool suspended);

private:
    xcb_connection_t *m_connection = nullptr;
    quint8 m_firstEvent = 0;
    QString m_error;
};

} // namespace idle
