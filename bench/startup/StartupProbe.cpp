/*
 * Measures how long a spawned GUI program takes to show its first painted window on a private
 * Xvfb, and how much memory it uses at its peak. XServer starts Xvfb and learns its display number
 * through a pipe. Probe connects to that display over XCB, watches the root window for new
 * top-level windows, and uses the DAMAGE extension to learn when one is drawn into. measure spawns
 * the program and waits in waitForFirstFrame for its window to be mapped and then painted with
 * more than one colour. It then lets the program run for the settle time, reads its VmHWM from
 * /proc and ends it with endChild.
 */
#include "bench/startup/StartupProbe.h"

#include <QFile>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace startup {

namespace {

using namespace std::chrono_literals;

double msSince(Clock::time_point start, Clock::time_point end)
{
    // Fractional milliseconds, so sub-millisecond differences between starts survive.
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// NUL-terminated pointers into a list that outlives them.
std::vector<char *> pointers(const QByteArrayList &list, const QByteArray *first = nullptr)
{
    // When first is given it becomes argv[0] ahead of the list. The trailing nullptr is the
    // terminator that exec-style argument and environment arrays require.
    std::vector<char *> result;
    if (first)
        result.push_back(const_cast<char *>(first->constData()));
    for (const QByteArray &item : list)
        result.push_back(const_cast<char *>(item.constData()));
    result.push_back(nullptr);
    return result;
}

bool hasExited(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the child to be collected by endChild.
    return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// Ends the child: SIGTERM, and SIGKILL when it has not ended within five seconds.
void endChild(pid_t pid)
{
    kill(pid, SIGTERM);
    const Clock::time_point deadline = Clock::now() + 5s;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // A negative result means there is no such child left to wait for, so there is nothing
        // more to end.
        if (done == pid || done < 0)
            return;
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            // After SIGKILL the blocking wait reaps the child, so no zombie is left.
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
}

} // namespace

// Returns 0 when the file cannot be read or has no VmHWM line. Tracing the example line: mid(6)
// drops "VmHWM:", trimming gives "27648 kB", and the first space-separated field gives 27648.
long peakResidentKb(pid_t pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // "VmHWM:     27648 kB"; a process that has ended has none.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

XServer::XServer(int width, int height)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    // A 1280 by 800 request gives "1280x800x24", a 24-bit-deep screen 0.
    const QByteArray screen = QByteArray::number(width) + 'x' + QByteArray::number(height) + "x24";
    const QByteArray program("Xvfb");
    // -displayfd 3 makes Xvfb choose a free display and write its number to descriptor 3, where
    // the pipe's write end is duplicated. -noreset keeps the server up between the benchmark's
    // clients.
    const QByteArrayList arguments{"-displayfd", "3", "-noreset", "-nolisten", "tcp", "-screen", "0", screen};
    std::vector<char *> argv = pointers(arguments, &program);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so a read sees end-of-file if Xvfb exits without writing.
    close(pipeFds[1]);
    if (spawned != 0) {
        m_pid = -1;
        close(pipeFds[0]);
        m_error = QStringLiteral("cannot start Xvfb: %1").arg(QString::fromLocal8Bit(std::strerror(spawned)));
        return;
    }

    // Xvfb writes its display number once it accepts clients.
    QByteArray number;
    const Clock::time_point deadline = Clock::now() + 10s;
    // The 100 ms poll lets the 10 s deadline be checked while waiting. A read of 0 (Xvfb closed
    // the pipe) or an error ends the loop.
    while (!number.endsWith('\n') && Clock::now() < deadline) {
        pollfd fd{pipeFds[0], POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0)
            continue;
        char buffer[32];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        number.append(buffer, got);
    }
    close(pipeFds[0]);
    if (!number.endsWith('\n')) {
        m_error = QStringLiteral("Xvfb gave no display number");
        return;
    }
    // A reply of "1\n" becomes ":1".
    m_display = ':' + number.trimmed();
}

XServer::~XServer()
{
    // Xvfb is killed and reaped only when a positive pid was recorded.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

struct Probe::Connection
{
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;
    // The first event code the server assigned to DAMAGE. Its notifications arrive as this plus
    // XCB_DAMAGE_NOTIFY.
    uint8_t damageEvent = 0;
    xcb_atom_t netWmPid = 0;

    ~Connection()
    {
        if (c)
            xcb_disconnect(c);
    }
};

// Each failing step records m_error and returns, leaving the rest of the connection unset.
Probe::Probe(const QByteArray &display)
    : m_x(std::make_unique<Connection>())
{
    m_x->c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(m_x->c)) {
        m_error = QStringLiteral("cannot connect to %1").arg(QString::fromLatin1(display));
        return;
    }
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(m_x->c, &xcb_damage_id);
    if (!damage || !damage->present) {
        m_error = QStringLiteral("the X server has no DAMAGE extension");
        return;
    }
    m_x->damageEvent = damage->first_event;
    // DAMAGE requires the client to negotiate a version before its other requests. The reply
    // itself is only freed.
    free(xcb_damage_query_version_reply(
        m_x->c, xcb_damage_query_version(m_x->c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));

    m_x->root = xcb_setup_roots_iterator(xcb_get_setup(m_x->c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // SubstructureNotify on the root delivers CreateNotify and MapNotify for every top-level
    // window, which waitForFirstFrame depends on.
    xcb_change_window_attributes(m_x->c, m_x->root, XCB_CW_EVENT_MASK, &mask);

    const char name[] = "_NET_WM_PID";
    if (xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_x->c, xcb_intern_atom(m_x->c, 0, sizeof name - 1, name), nullptr)) {
        m_x->netWmPid = atom->atom;
        free(atom);
    }
    xcb_flush(m_x->c);
}

Probe::~Probe() = default;

void Probe::dropPendingEvents()
{
    // Used before each spawn and after each end, so one program's events are never counted against
    // the next.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_x->c))
        free(event);
}

std::optional<quint32> Probe::windowPid(quint32 window)
{
    std::optional<quint32> pid;
    // Reads one 32-bit CARDINAL of _NET_WM_PID. A window without that property gives nullopt.
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        m_x->c, xcb_get_property(m_x->c, 0, window, m_x->netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        pid = *static_cast<const quint32 *>(xcb_get_property_value(reply));
    free(reply);
    return pid;
}

// A window's first damage can be a plain background fill, so the window's full contents are
// fetched and compared. A failed geometry or image request counts as not painted.
bool Probe::showsMoreThanOneColour(quint32 window)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(m_x->c, xcb_get_geometry(m_x->c, window), nullptr);
    if (!geometry)
        return false;
    const uint16_t width = geometry->width;
    const uint16_t height = geometry->height;
    free(geometry);
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        m_x->c, xcb_get_image(m_x->c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (!image)
        return false;
    bool varied = false;
    const int bytes = xcb_get_image_data_length(image);
    const uint8_t *data = xcb_get_image_data(image);
    if (image->depth == 24 && bytes >= 4) {
        // 32 bits a pixel; the top byte is padding.
        const auto *pixels = reinterpret_cast<const uint32_t *>(data);
        // The low 24 bits of each pixel are compared with the first pixel's. At other depths the
        // bytes are compared raw.
        const uint32_t first = pixels[0] & 0xffffffu;
        for (int i = 1; i < bytes / 4 && !varied; ++i)
            varied = (pixels[i] & 0xffffffu) != first;
    } else {
        for (int i = 1; i < bytes && !varied; ++i)
            varied = data[i] != data[0];
    }
    free(image);
    return varied;
}

bool Probe::waitForFirstFrame(pid_t child, Clock::time_point start, Clock::time_point deadline,
                              StartupTimes &times)
{
    xcb_connection_t *c = m_x->c;
    // One damage object per window, kept so every one can be destroyed once the frame is found.
    std::map<xcb_window_t, xcb_damage_damage_t> damages;
    xcb_window_t target = 0;
    bool painted = false;

    const auto watchDamage = [&](xcb_window_t window) {
        if (damages.count(window))
            return;
        const xcb_damage_damage_t damage = xcb_generate_id(c);
        // At the non-empty report level, the server sends one notification each time the window's
        // damage region goes from empty to non-empty.
        xcb_damage_create(c, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        damages[window] = damage;
    };

    while (!painted) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            const Clock::time_point now = Clock::now();
            // Masking with 0x7f drops the bit that marks events sent by other clients.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *create = reinterpret_cast<xcb_create_notify_event_t *>(event);
                // Watching every top-level window from its creation means painting that follows
                // the map at once is still caught.
                if (create->parent == m_x->root)
                    watchDamage(create->window);
            } else if (type == XCB_MAP_NOTIFY && !target) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                const std::optional<quint32> pid = windowPid(map->window);
                // Only the first map is taken as the target. A window without a pid is accepted as
                // well as one that names the child.
                if (!pid || *pid == quint32(child)) {
                    target = map->window;
                    times.mappedMs = msSince(start, now);
                    watchDamage(target);
                    if (m_verbose)
                        std::fprintf(stderr, "  %7.1f ms map of window 0x%x\n", times.mappedMs, unsigned(target));
                }
            } else if (type == m_x->damageEvent + XCB_DAMAGE_NOTIFY) {
                const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                // Reported again only after the region is emptied.
                xcb_damage_subtract(c, damage->damage, XCB_NONE, XCB_NONE);
                // Damage to other windows is only cleared and otherwise ignored.
                if (target && damage->drawable == target) {
                    painted = showsMoreThanOneColour(target);
                    if (m_verbose)
                        std::fprintf(stderr, "  %7.1f ms damage of window 0x%x, %s\n", msSince(start, now),
                                     unsigned(target), painted ? "painted" : "one colour");
                    if (painted)
                        times.firstFrameMs = msSince(start, now);
                }
            }
            free(event);
            if (painted)
                break;
        }
        // Sends the queued create and subtract requests to the server.
        xcb_flush(c);
        if (painted)
            break;
        if (xcb_connection_has_error(c)) {
            m_error = QStringLiteral("the X connection broke");
            return false;
        }
        if (hasExited(child)) {
            m_error = QStringLiteral("the program ended before its first frame");
            return false;
        }
        if (Clock::now() > deadline) {
            m_error = target ? QStringLiteral("the window was mapped but not painted in time")
                             : QStringLiteral("no window was mapped in time");
            return false;
        }
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        // Waits up to 5 ms for X data before checking exit and deadline again.
        poll(&fd, 1, 5);
    }
    // The program's later frames are not ours to count.
    for (const auto &[window, damage] : damages)
        xcb_damage_destroy(c, damage);
    xcb_flush(c);
    return true;
}

std::optional<StartupTimes> Probe::measure(const Launch &launch, std::chrono::milliseconds timeout,
                                           std::chrono::milliseconds settle)
{
    if (!ok())
        return std::nullopt;
    // Events left over from an earlier program are cleared before the clock starts.
    dropPendingEvents();
    std::vector<char *> argv = pointers(launch.arguments, &launch.program);
    std::vector<char *> envp = pointers(launch.environment);

    pid_t pid = -1;
    // The clock starts just before the spawn, so spawn time counts as part of start-up.
    const Clock::time_point start = Clock::now();
    // posix_spawn does not search PATH, so launch.program must be a path. The child gets only
    // launch.environment.
    const int spawned = posix_spawn(&pid, launch.program.constData(), nullptr, nullptr, argv.data(), envp.data());
    if (spawned != 0) {
        m_error = QStringLiteral("cannot start %1: %2")
                      .arg(QFile::decodeName(launch.program), QString::fromLocal8Bit(std::strerror(spawned)));
        return std::nullopt;
    }

    if (m_verbose)
        std::fprintf(stderr, "  spawned at %.1f ms of CLOCK_MONOTONIC\n",
                     std::chrono::duration<double, std::milli>(start.time_since_epoch()).count());
    StartupTimes times;
    const bool shown = waitForFirstFrame(pid, start, start + timeout, times);
    if (shown) {
        // Events keep coming while the program runs on; they are read and dropped.
        const Clock::time_point settled = Clock::now() + settle;
        // The settle loop ends early if the program exits. Exiting here leaves peakResidentKb with
        // nothing to read.
        while (Clock::now() < settled && !hasExited(pid)) {
            dropPendingEvents();
            std::this_thread::sleep_for(10ms);
        }
    }
    // The high-water mark of the program's own memory, read while it still
    // runs: the rusage a wait returns would be the larger of it and this
    // bench's, which the child inherits across the exec.
    const long peakKb = shown ? peakResidentKb(pid) : 0;
    // The program is ended on every path, failed or not, so none keeps running into the next
    // start.
    endChild(pid);
    dropPendingEvents();
    if (!shown)
        return std::nullopt;
    if (peakKb <= 0) {
        m_error = QStringLiteral("the program ended before its memory could be read");
        return std::nullopt;
    }
    // Reading 27648 kB gives exactly 27.0 MB.
    times.peakMemoryMb = double(peakKb) / 1024.0;
    return times;
}

} // namespace startup
