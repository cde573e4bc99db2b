#include "tests/x11/X11TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

namespace x11test {

QImage grabScreen()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const int width = screen->width_in_pixels;
    const int height = screen->height_in_pixels;
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0,
                                          quint16(width), quint16(height), ~0u),
                            nullptr),
        &std::free);
    QImage image;
    if (reply && reply->depth == 24) {
        image = QImage(width, height, QImage::Format_RGB32);
        const uchar *data = xcb_get_image_data(reply.get());
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), data + size_t(y) * size_t(width) * 4, size_t(width) * 4);
    }
    xcb_disconnect(connection);
    return image;
}

bool near(QRgb pixel, QRgb expected, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance
        && std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(40);
    }
    return true;
}

bool xdotool(const QStringList &arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

QByteArray xdotoolOutput(const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(timeoutMs);
    return process.readAllStandardOutput().trimmed();
}

quint32 rootWindow()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const quint32 root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_disconnect(connection);
    return root;
}

namespace {

xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, quint16(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The bytes of a property of that type, both given by name.
QByteArray windowProperty(quint32 window, const char *name, const char *type)
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, window, internAtom(connection, name),
                                                internAtom(connection, type), 0, 1024),
                               nullptr),
        &std::free);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
    xcb_disconnect(connection);
    return value;
}

// A window manager of the desktop standards names its check window on the
// root; one that ended leaves the name, but not the window.
bool managing()
{
    const QByteArray check = windowProperty(rootWindow(), "_NET_SUPPORTING_WM_CHECK", "WINDOW");
    if (check.size() != 4)
        return false;
    xcb_window_t window = 0;
    std::memcpy(&window, check.constData(), 4);
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr),
        &std::free);
    xcb_disconnect(connection);
    return bool(attributes);
}

} // namespace

QByteArrayList windowStates(quint32 window)
{
    const QByteArray atoms = windowProperty(window, "_NET_WM_STATE", "ATOM");
    QByteArrayList names;
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    for (qsizetype at = 0; at + 4 <= atoms.size(); at += 4) {
        xcb_atom_t atom = 0;
        std::memcpy(&atom, atoms.constData() + at, 4);
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> name(
            xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr), &std::free);
        if (name)
            names.append(QByteArray(xcb_get_atom_name_name(name.get()), xcb_get_atom_name_name_length(name.get())));
    }
    xcb_disconnect(connection);
    return names;
}

QSize minimumSizeHint(quint32 window)
{
    // WM_SIZE_HINTS: flags, four obsolete fields, then the least width and height.
    const QByteArray hints = windowProperty(window, "WM_NORMAL_HINTS", "WM_SIZE_HINTS");
    if (hints.size() < 7 * 4)
        return {};
    qint32 fields[7] = {};
    std::memcpy(fields, hints.constData(), sizeof fields);
    constexpr qint32 MinimumSizeGiven = 1 << 4;
    return fields[0] & MinimumSizeGiven ? QSize(fields[5], fields[6]) : QSize();
}

QString windowTitle(quint32 window)
{
    return QString::fromUtf8(windowProperty(window, "_NET_WM_NAME", "UTF8_STRING"));
}

QString exactName(const QString &title)
{
    QString pattern = QStringLiteral("^");
    for (const QChar c : title) {
        if (QStringLiteral(".[]()*+?{}|^$\\").contains(c))
            pattern += QLatin1Char('\\');
        pattern += c;
    }
    return pattern + QLatin1Char('$');
}

QByteArrayList visibleWindows(const QString &namePattern)
{
    const QByteArray ids = xdotoolOutput(
        {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), namePattern});
    return ids.isEmpty() ? QByteArrayList() : ids.split('\n');
}

bool popupShown()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    bool shown = false;
    const xcb_window_t *children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    for (int i = 0; i < count && !shown; ++i) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, children[i]), nullptr),
            &std::free);
        shown = attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    xcb_disconnect(connection);
    return shown;
}

QRect windowGeometry(quint64 window)
{
    const QByteArray shell =
        xdotoolOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), QString::number(window)});
    int x = 0, y = 0, width = 0, height = 0;
    for (const QByteArray &line : shell.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X")
            x = value;
        else if (pair[0] == "Y")
            y = value;
        else if (pair[0] == "WIDTH")
            width = value;
        else if (pair[0] == "HEIGHT")
            height = value;
    }
    return {x, y, width, height};
}

QString screenshotPath(const QString &folder, const QString &fileName)
{
    QDir().mkpath(folder);
    return QDir(folder).filePath(fileName);
}

AlwaysOnTopWindow::AlwaysOnTopWindow(const QRect &at, QRgb color)
    : m_connection(xcb_connect(nullptr, nullptr))
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t window = xcb_generate_id(m_connection);
    m_window = window;
    const uint32_t values[] = {color & 0xffffffu};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screen->root, qint16(at.x()), qint16(at.y()),
                      quint16(at.width()), quint16(at.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL, values);
    const auto setAtoms = [&](const char *property, const char *type, std::initializer_list<const char *> names) {
        std::vector<xcb_atom_t> atoms;
        for (const char *name : names)
            atoms.push_back(internAtom(m_connection, name));
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, internAtom(m_connection, property),
                            internAtom(m_connection, type), 32, uint32_t(atoms.size()), atoms.data());
    };
    setAtoms("_NET_WM_STATE", "ATOM", {"_NET_WM_STATE_ABOVE"});
    // No decorations; placed where it asks.
    const uint32_t motif[] = {2, 0, 0, 0, 0};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, internAtom(m_connection, "_MOTIF_WM_HINTS"),
                        internAtom(m_connection, "_MOTIF_WM_HINTS"), 32, 5, motif);
    uint32_t hints[18] = {};
    hints[0] = 1 | 2;   // the user's position and size
    hints[1] = uint32_t(at.x());
    hints[2] = uint32_t(at.y());
    hints[3] = uint32_t(at.width());
    hints[4] = uint32_t(at.height());
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, hints);
    const char name[] = "always on top";
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof name - 1, name);
    xcb_map_window(m_connection, window);
    xcb_flush(m_connection);
}

bool AlwaysOnTopWindow::waitUntilShown(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_window), nullptr),
            &std::free);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            return true;
        QThread::msleep(200);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    return false;
}

AlwaysOnTopWindow::~AlwaysOnTopWindow()
{
    xcb_disconnect(m_connection);
}

WindowManager::WindowManager(const QString &name)
{
    if (name.isEmpty())
        return;
    QString program = name;
    QStringList arguments;
    if (name == QLatin1String("xfwm4")) {
        // It keeps its settings behind a session bus and ends without one.
        program = QStringLiteral("dbus-run-session");
        arguments = {QStringLiteral("--"), QStringLiteral("xfwm4"), QStringLiteral("--compositor=off"),
                     QStringLiteral("--sm-client-disable")};
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    // A group of its own, so that what it starts ends with it.
    m_process->setChildProcessModifier([] { ::setsid(); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    m_process->setProcessEnvironment(environment);
    m_process->start(program, arguments);
}

WindowManager::~WindowManager()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process->processId());
    ::kill(-group, SIGTERM);
    if (!m_process->waitForFinished(5000)) {
        ::kill(-group, SIGKILL);
        m_process->waitForFinished(5000);
    }
    // The window manager itself may outlive the program that started it.
    for (int i = 0; i < 50 && ::kill(-group, 0) == 0; ++i)
        QThread::msleep(20);
    ::kill(-group, SIGKILL);
    // Its word on the root goes with its window; the next one writes its own.
    waitFor([] { return !managing(); }, 2000);
}

bool WindowManager::waitUntilManaging(int timeoutMs)
{
    if (!m_process)
        return true;
    if (!m_process->waitForStarted(timeoutMs))
        return false;
    if (!waitFor([] { return managing(); }, timeoutMs))
        return false;
    // It names its window before it has taken the screen: a map request in
    // between can go unanswered.
    QThread::msleep(300);
    return true;
}

} // namespace x11test
