#include "wizard/tests/WizardX11.h"

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <utility>

using namespace wizardtest;

namespace {

// A listening socket that accepts connections (the kernel completes them) and
// never answers: an X server that was stopped, a hung listener.
class SilentListener
{
public:
    // On 127.0.0.1 at the port of an X display number, the first one free.
    static SilentListener forXDisplay()
    {
        SilentListener listener(::socket(AF_INET, SOCK_STREAM, 0));
        for (int display = 900; display < 1000 && listener.m_fd >= 0; ++display) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(quint16(6000 + display));
            if (::bind(listener.m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
                && ::listen(listener.m_fd, 8) == 0) {
                listener.m_name = QStringLiteral("127.0.0.1:%1").arg(display);
                break;
            }
        }
        return listener;
    }
    // A Unix socket at path; with listening false it is closed at once and its
    // file stays, as a crashed compositor leaves it.
    static SilentListener atPath(const QString &path, bool listening)
    {
        SilentListener listener(::socket(AF_UNIX, SOCK_STREAM, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(qMin(name.size(), qsizetype(sizeof address.sun_path - 1))));
        if (listener.m_fd >= 0 && ::bind(listener.m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0
            && (!listening || ::listen(listener.m_fd, 8) == 0))
            listener.m_name = path;
        if (!listening) {
            ::close(listener.m_fd);
            listener.m_fd = -1;
        }
        return listener;
    }

    SilentListener(SilentListener &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_name(other.m_name) {}
    ~SilentListener()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Empty when the socket could not be made.
    QString name() const { return m_name; }
    int fd() const { return m_fd; }

private:
    explicit SilentListener(int fd) : m_fd(fd) {}
    int m_fd = -1;
    QString m_name;
};

// An X display whose server takes each connection and closes it at once.
class ClosingListener
{
public:
    ClosingListener() : m_listener(SilentListener::forXDisplay())
    {
        if (m_listener.name().isEmpty())
            return;
        m_thread = std::thread([fd = m_listener.fd()] {
            for (;;) {
                const int connection = ::accept(fd, nullptr, nullptr);
                if (connection < 0)
                    return;
                ::close(connection);
            }
        });
    }
    ~ClosingListener()
    {
        if (m_thread.joinable()) {
            ::shutdown(m_listener.fd(), SHUT_RDWR);   // ends the accept
            m_thread.join();
        }
    }
    QString name() const { return m_listener.name(); }

private:
    SilentListener m_listener;
    std::thread m_thread;
};

} // namespace

// What the README's first command runs once it has installed: the set-up, then
// the wizard for a new user and the panel for one set up before. Run here on
// an install folder made of the built set-up, samples and wizard, with a stub
// panel.
TEST(FirstRun, ANewUserMeetsTheWizardOnceADisplayAnswersAndLaterRunsStartThePanel)
{
    TempEnvironment env;
    const QString install = env.root() + QStringLiteral("/prefix/lib/lexamore/");
    const QString log = env.root() + QStringLiteral("/starts.log");
    copyBuiltProgram(QStringLiteral("lexamore-setup"), install);
    copyBuiltProgram(QStringLiteral("LxWizard"), install);
    writeStub(install + QStringLiteral("LxBackgroundPanel"), log);
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                {QStringLiteral("-r"), builtProgramFolder() + QStringLiteral("/samples"), install}),
              0);
    const QString script = qEnvironmentVariable("LEXAMORE_SOURCE_DIR") + QStringLiteral("/scripts/start.sh");
    const QString dataFolder = env.dataHome() + QStringLiteral("/Lexamore/");

    // Each of these first runs stops with exit status 1 and a message, and
    // leaves no data folder, so that the first set-up, and with it the
    // wizard, is still to come. The programs are X11 clients: a Wayland socket
    // counts for nothing, and an X display must answer within a few seconds.
    const SilentListener hungX = SilentListener::forXDisplay();
    ASSERT_FALSE(hungX.name().isEmpty());
    const ClosingListener closingX;
    ASSERT_FALSE(closingX.name().isEmpty());
    const SilentListener staleWayland =
        SilentListener::atPath(env.runtimeDir() + QStringLiteral("/wayland-stale"), false);
    const SilentListener liveWayland = SilentListener::atPath(env.runtimeDir() + QStringLiteral("/wayland-live"), true);
    ASSERT_FALSE(staleWayland.name().isEmpty());
    ASSERT_FALSE(liveWayland.name().isEmpty());
    const auto copyOfInstall = [&](const QString &folder, const char *without) {
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), install + u'.', folder}), 0);
        if (without) {
            EXPECT_TRUE(QFile::remove(folder + QLatin1String(without)));
        }
        return folder;
    };
    const QString percentInstall = copyOfInstall(env.root() + QStringLiteral("/100%25 prefix/lib/lexamore/"), nullptr);
    const QString noWizard = copyOfInstall(env.root() + QStringLiteral("/no-wizard/"), "LxWizard");
    const QString noPanel = copyOfInstall(env.root() + QStringLiteral("/no-panel/"), "LxBackgroundPanel");
    const QString display = qEnvironmentVariable("DISPLAY");
    const QString configBelowAFile = env.writeFile(QStringLiteral("a file"), "x") + QStringLiteral("/config");

    const struct
    {
        const char *name;
        QString display;
        QString waylandDisplay;
        QString installFolder;
        QString configHome;
        const char *message;
    } failing[] = {
        {"an X display without a server", QStringLiteral(":987"), QString(), install, env.configHome(),
         "(DISPLAY=:987 refused or closed the connection"},
        {"an X display that closes the connection at once", closingX.name(), QString(), install, env.configHome(),
         "refused or closed the connection"},
        {"an X display that never answers", hungX.name(), QString(), install, env.configHome(),
         "gives no answer within 5 seconds"},
        {"a Wayland display without its socket", QString(), QStringLiteral("wayland-987"), install, env.configHome(),
         "No X display"},
        {"a stale Wayland socket", QString(), QStringLiteral("wayland-stale"), install, env.configHome(),
         "No X display"},
        {"a Wayland socket that listens, without an X display", QString(), liveWayland.name(), install,
         env.configHome(), "No X display"},
        {"a set-up that fails part way (~/.config cannot be written)", display, QString(), install, configBelowAFile,
         "registry.ini"},
        {"an install folder whose path holds \"%\"", display, QString(), percentInstall, env.configHome(),
         "whose path holds \"%\""},
        // The programs it will start are looked for before the set-up.
        {"no wizard installed", display, QString(), noWizard, env.configHome(),
         "The configuration wizard is not installed"},
        {"no panel installed", display, QString(), noPanel, env.configHome(), "The background panel is not installed"},
    };
    for (const auto &c : failing) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), c.display);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), c.waylandDisplay);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), c.configHome);
        QElapsedTimer clock;
        clock.start();
        const ProcessResult result = runProcess(script, {c.installFolder}, 20000, environment);
        EXPECT_TRUE(result.finished);
        EXPECT_LT(clock.elapsed(), 12000) << "a few seconds at most";
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.contains(c.message)) << result.standardError.constData();
        EXPECT_FALSE(QFileInfo::exists(dataFolder)) << "a data folder was left: the wizard would not come";
        EXPECT_FALSE(QFileInfo::exists(env.configHome() + QStringLiteral("/autostart/lexamore-idle.desktop")));
    }

    // The next run with a display that answers and nothing in the way is the
    // first set-up, and shows the wizard.
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(script, {install});
    ASSERT_TRUE(first.waitForStarted(5000));
    const quint64 wizard = waitForWindow(QLatin1String(WizardTitle), 15000);
    EXPECT_NE(wizard, 0u) << "no wizard on the first run";
    if (wizard)
        saveWindowShot(wizard, QStringLiteral("first-run-wizard"));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("config.ini")));
    first.kill();
    first.waitForFinished(5000);

    QProcess later;
    later.start(script, {install});
    ASSERT_TRUE(later.waitForStarted(5000));
    EXPECT_EQ(stubStarts(log, 1, 15000), QStringList{QStringLiteral("LxBackgroundPanel")});
    later.kill();
    later.waitForFinished(5000);
}
