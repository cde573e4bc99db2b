#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

#include <sys/types.h>

// Times one start of a program up to its first frame on a private X server.
//
// "First frame" is when the program's first top-level window has been mapped
// and has received its first painting: the probe watches the root window for
// CreateNotify and MapNotify, puts a DAMAGE object on every new top-level
// window, and takes the first damage report after the map whose window holds
// more than one colour. Qt's windows have no background of their own
// (background None), so the server paints nothing into them at the map: the
// first damage is the program's own first flush. The colour check guards
// against a server or toolkit that clears a window before the program draws.
namespace startup {

using Clock = std::chrono::steady_clock;

// Xvfb on a display number it picks itself (-displayfd), started with
// -noreset so that the server stays the same between the programs started on
// it, ended with the object.
class XServer
{
public:
    XServer(int width, int height);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool ok() const { return m_pid > 0 && !m_display.isEmpty(); }
    const QByteArray &display() const { return m_display; }   // ":N"
    const QString &error() const { return m_error; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
    QString m_error;
};

struct Launch
{
    QByteArray program;        // full path
    QByteArrayList arguments;  // without the program
    QByteArrayList environment;  // "NAME=value", the whole environment
};

struct StartupTimes
{
    double mappedMs = 0;       // spawn to MapNotify of the first top-level window
    double firstFrameMs = 0;   // spawn to its first painting
    double peakMemoryMb = 0;   // the program's peak resident set (its VmHWM) before it was ended
};

class Probe
{
public:
    explicit Probe(const QByteArray &display);
    ~Probe();
    Probe(const Probe &) = delete;
    Probe &operator=(const Probe &) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    // Prints each map and damage report it sees, with its time, to stderr.
    void setVerbose(bool verbose) { m_verbose = verbose; }
    bool verbose() const { return m_verbose; }

    // Starts the program, waits for its first frame (at most timeout), lets it
    // run for settle more (so that work done after the first frame counts in
    // its peak memory), reads its peak memory, ends it with SIGTERM (SIGKILL
    // when it does not end within five seconds) and collects it. None on
    // failure, with error() set; a program that ends by itself before it is
    // ended fails too, as its memory can no longer be read.
    std::optional<StartupTimes> measure(const Launch &launch, std::chrono::milliseconds timeout,
                                        std::chrono::milliseconds settle);

private:
    bool waitForFirstFrame(pid_t child, Clock::time_point start, Clock::time_point deadline, StartupTimes &times);
    void dropPendingEvents();
    bool showsMoreThanOneColour(quint32 window);
    std::optional<quint32> windowPid(quint32 window);

    struct Connection;
    std::unique_ptr<Connection> m_x;
    QString m_error;
    bool m_verbose = false;
};

// The high-water mark of a running process's resident set in kilobytes
// (VmHWM of /proc/<pid>/status); 0 when it cannot be read.
long peakResidentKb(pid_t pid);

} // namespace startup
