#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/x11/X11TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>

namespace {

using x11test::waitFor;

constexpr char SaverTitle[] = "Lexamore Tutor Screen Saver";

bool run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

bool saverShown()
{
    return !x11test::visibleWindows(QLatin1String(SaverTitle)).isEmpty();
}

// Whether the X server's own screen saver (a blank screen on real displays)
// is on now.
bool serverSaverOn()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::unique_ptr<xcb_screensaver_query_info_reply_t, decltype(&std::free)> info(
        xcb_screensaver_query_info_reply(connection, xcb_screensaver_query_info(connection, root), nullptr),
        &std::free);
    const bool on = info && info->state == XCB_SCREENSAVER_STATE_ON;
    xcb_disconnect(connection);
    return on;
}

qint64 parentOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("PPid:"))
            return line.mid(5).trimmed().toLongLong();
    }
    return -1;
}

class IdleWatcherTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (qint64 pid : processesOf(watcher(), env.home()))
            ::kill(pid_t(pid), SIGTERM);
        for (qint64 pid : processesOf(saver(), env.home()))
            ::kill(pid_t(pid), SIGTERM);
        run(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("0")});
    }

    QString watcher() const { return builtProgramFolder() + QStringLiteral("/lexamore-idle"); }
    QString saver() const { return builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver"); }

    TempEnvironment env;
};

// A user's first set-up writes the autostart entry; the desktop starts its
// command at login; from then on every idle period brings the saver up and
// input closes it.
TEST_F(IdleWatcherTest, EveryIdlePeriodBringsTheSaverUpAndInputClosesIt)
{
    const ProcessResult setup = runProcess(builtProgramFolder() + QStringLiteral("/lexamore-setup"), {});
    ASSERT_EQ(setup.exitCode, 3) << "the first set-up: " << setup.standardError.constData();
    const QString entry = env.configHome() + QStringLiteral("/autostart/lexamore-idle.desktop");
    ASSERT_TRUE(QFile::exists(entry));

    // Started through a desktop-entry launcher, as a desktop starts its autostart entries.
    ASSERT_TRUE(run(QStringLiteral("gio"), {QStringLiteral("launch"), entry}));
    ASSERT_TRUE(waitFor([&] { return processesOf(watcher(), env.home()).size() == 1; }, 10000));
    ASSERT_TRUE(run(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("2")}));

    const struct
    {
        const char *name;
        QStringList input;
    } rounds[] = {
        {"closed by a key", {QStringLiteral("key"), QStringLiteral("space")}},
        {"closed by moving the pointer", {QStringLiteral("mousemove_relative"), QStringLiteral("40"), QStringLiteral("40")}},
    };
    QElapsedTimer sinceInput;
    sinceInput.start();
    for (const auto &round : rounds) {
        SCOPED_TRACE(round.name);
        ASSERT_TRUE(waitFor(saverShown, 10000));
        // Not before the idle period has passed.
        EXPECT_GE(sinceInput.elapsed(), 1500);
        // One saver, started by the watcher (a child the saver forks for a
        // moment also runs the saver's program, so only the watcher's count).
        const QList<qint64> watchers = processesOf(watcher(), env.home());
        ASSERT_EQ(watchers.size(), 1);
        const QList<qint64> savers = processesOf(saver(), env.home());
        EXPECT_EQ(std::count_if(savers.begin(), savers.end(),
                                [&](qint64 pid) { return parentOf(pid) == watchers.first(); }),
                  1);
        // Our saver instead of the server's blank screen, also once another
        // idle period has passed while it shows.
        EXPECT_FALSE(serverSaverOn());
        QThread::msleep(2500);
        EXPECT_FALSE(serverSaverOn());
        EXPECT_TRUE(saverShown());

        ASSERT_TRUE(run(QStringLiteral("xdotool"), round.input));
        sinceInput.restart();
        ASSERT_TRUE(waitFor([&] { return processesOf(saver(), env.home()).isEmpty(); }, 10000));
        EXPECT_FALSE(saverShown());
    }
    EXPECT_EQ(processesOf(watcher(), env.home()).size(), 1);

    // A second start while one watcher runs ends at once.
    const ProcessResult second = runProcess(watcher(), {}, 5000);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
}

// Where the X server's timer is missing or cannot see the user's input, the
// watcher says why and ends.
TEST_F(IdleWatcherTest, WhereTheXTimerCannotWorkItSaysSoAndEnds)
{
    const struct
    {
        const char *name;
        bool keepDisplay;
        const char *sessionType;
        const char *message;
    } cases[] = {
        {"no X display", false, "", "no X display"},
        // XWayland's timer counts only input to X windows.
        {"a Wayland session with XWayland", true, "wayland", "Wayland session"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!c.keepDisplay)
            environment.remove(QStringLiteral("DISPLAY"));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        environment.insert(QStringLiteral("XDG_SESSION_TYPE"), QLatin1String(c.sessionType));
        const ProcessResult result = runProcess(watcher(), {}, 5000, environment);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.contains(c.message)) << result.standardError.constData();
    }
}

// Started while the server's saver is already on, the watcher runs the saver
// at once: no notify would come before the user had moved and been idle again.
TEST_F(IdleWatcherTest, StartedOnAnActiveSaverItRunsTheSaverAtOnce)
{
    const struct
    {
        const char *name;
        QList<QStringList> xset;   // then, after the wait, the server's saver is on
        int waitMs;
    } cases[] = {
        {"switched on by hand",
         {{QStringLiteral("s"), QStringLiteral("600")}, {QStringLiteral("s"), QStringLiteral("activate")}},
         0},
        {"its timer fired before", {{QStringLiteral("s"), QStringLiteral("2")}}, 3000},
    };
    const QString folder = env.root() + QStringLiteral("/watcher/");
    const QString log = folder + QStringLiteral("starts.log");
    const QString stub = env.writeFile(QStringLiteral("watcher/Lexamore_Tutor_Screensaver"),
                                       "#!/bin/sh\necho \"$@\" >> '" + log.toUtf8() + "'\n");
    const QString copy = folder + QStringLiteral("lexamore-idle");
    ASSERT_TRUE(QFile::copy(watcher(), copy));
    for (const QString &program : {stub, copy})
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(log);
        ASSERT_TRUE(run(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove_relative"), QStringLiteral("5"), QStringLiteral("5")}));
        for (const QStringList &arguments : c.xset)
            ASSERT_TRUE(run(QStringLiteral("xset"), arguments));
        QThread::msleep(c.waitMs);
        ASSERT_TRUE(waitFor(serverSaverOn, 5000));

        QProcess watching;
        watching.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer sinceStart;
        sinceStart.start();
        watching.start(copy, {});
        ASSERT_TRUE(watching.waitForStarted(5000));
        EXPECT_TRUE(waitFor([&] { return QFile(log).size() > 0; }, 5000)) << "no saver started";
        EXPECT_LT(sinceStart.elapsed(), 1500);
        EXPECT_FALSE(serverSaverOn());
        watching.terminate();
        EXPECT_TRUE(watching.waitForFinished(5000));
    }
}

// A saver that fails leaves one line on standard error per run, and it is
// started once per idle period, not again at once.
TEST_F(IdleWatcherTest, ASaverThatEndsAbnormallyIsReportedOncePerRun)
{
    const struct
    {
        const char *name;
        const char *script;
        const char *line;
    } savers[] = {
        {"killed by a signal", "kill -KILL $$", "ended by signal 9"},
        {"a non-zero status", "exit 4", "ended with exit status 4"},
    };
    ASSERT_TRUE(run(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("2")}));
    for (const auto &saver : savers) {
        SCOPED_TRACE(saver.name);
        // The watcher runs the saver beside itself: a copy of it beside a stub.
        const QString folder = env.root() + u'/' + QLatin1String(saver.name) + u'/';
        const QString log = folder + QStringLiteral("starts.log");
        const QString stub = env.writeFile(QLatin1String(saver.name) + QStringLiteral("/Lexamore_Tutor_Screensaver"),
                                           "#!/bin/sh\necho \"$@\" >> '" + log.toUtf8() + "'\n" + saver.script + "\n");
        const QString copy = folder + QStringLiteral("lexamore-idle");
        ASSERT_TRUE(QFile::copy(watcher(), copy));
        for (const QString &program : {stub, copy})
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        ASSERT_TRUE(run(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove_relative"), QStringLiteral("5"), QStringLiteral("5")}));
        // Two idle periods of 2 s and a part of the third.
        const ProcessResult result = runProcess(copy, {}, 5000);
        ASSERT_FALSE(result.finished) << result.standardError.constData();
        QFile starts(log);
        ASSERT_TRUE(starts.open(QIODevice::ReadOnly));
        const QByteArray runs = starts.readAll();
        EXPECT_GE(runs.count("/s\n"), 1) << runs.constData();
        EXPECT_LE(runs.count("/s\n"), 2) << runs.constData();
        const QList<QByteArray> lines = result.standardError.trimmed().split('\n');
        EXPECT_EQ(lines.size(), runs.count("/s\n")) << result.standardError.constData();
        for (const QByteArray &line : lines)
            EXPECT_TRUE(line.startsWith("lexamore-idle: ") && line.endsWith(saver.line)) << line.constData();
    }
}

} // namespace
