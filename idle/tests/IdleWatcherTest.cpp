#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/x11/X11TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

// The processes of one built program that run with our temporary HOME: the
// watcher is started by the desktop's launcher, not by us, so we look it up.
QList<qint64> processesOf(const QString &program, const QString &home)
{
    QList<qint64> pids;
    const QString executable = QFileInfo(program).canonicalFilePath();
    const QByteArray homeEntry = "HOME=" + home.toUtf8();
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid || QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid)) != executable)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(homeEntry))
            pids.append(pid);
    }
    return pids;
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

TEST_F(IdleWatcherTest, WithoutAnXDisplayItSaysSoAndEnds)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    const ProcessResult result = runProcess(watcher(), {}, 5000, environment);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.standardError.contains("no X display")) << result.standardError.constData();
}

} // namespace
