/*
 * Runs the built panel program under X11 against logging stub programs and checks what shows on
 * screen, in config.ini and in the vocabulary file. The PanelX11Test fixture builds a temporary
 * install folder with a copy of the program and the stubs, then starts the panel with a controlled
 * environment. It reads results back through screenshots, xdotool and the stubs' logs.
 * PanelPlaceX11Test adds a window manager chosen by the test parameter and checks placing,
 * dragging, resizing and full-window state under each one. Tests write their vocabulary and
 * config.ini before start(), and most end with Exit from the menu or SIGTERM before reading what
 * was saved.
 */
#include "panel/tests/PanelX11Support.h"
#include "panel/vocabulary/tests/VocabularyFixture.h"
#include "panel/window/PanelSettings.h"
#include "tests/session/SessionManager.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>

using namespace panel::test;

namespace {

// The panel's background colour as screenshot pixels show it. showsPair, panelVisible and shownAt
// look for it, and the colour test expects config.ini to keep the value noted here.
const QRgb Background = qRgb(0x80, 0x00, 0xff);   // bkColor 16711808
// Its 300×80 size is also the size the placed tests expect when config.ini gives no WWidth or
// WHeight.
const QRect Panel(530, 50, 300, 80);               // the default place
// A point inside the upper half of Panel, left of the tool bar. Right-clicks here open the context
// menu, and double-clicks here mark the pair.
const QPoint OnWord(640, 70);
// Both buttons sit at x 817, in the right 28 pixels of Panel (802 to 829) that showsPair leaves to
// the tool bar. Y 64 is the upper button and y 84 the lower.
const QPoint LearnedButton(817, 64);
const QPoint NextButton(817, 84);

// Each stub appends its argument count, then each argument in brackets, to a log beside itself
// ($0.log). This lets stubLog check exactly what the panel passed, blanks and quotes included.
const char StubScript[] = "#!/bin/sh\n"
                          "log=\"$0.log\"\n"
                          "printf 'argc=%s\\n' \"$#\" >> \"$log\"\n"
                          "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$log\"; done\n";

// Screenshots are kept beside the test for a person to look at.
QString screenshot(const char *name)
{
    // For example, "pair" becomes panel-pair.png in the screenshots folder given to
    // x11test::screenshotPath.
    return x11test::screenshotPath(QStringLiteral("screenshots"),
                                   QStringLiteral("panel-%1.png").arg(QLatin1String(name)));
}

// Gives each test a fresh TempEnvironment with its own data folder. SetUp must run before start(),
// and TearDown ends any panel or tray still running so the next test starts without them.
class PanelX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dataFolder = env.makeDataFolder();
        // install and stubs end in a slash, so file names are appended straight onto them.
        install = env.root() + QStringLiteral("/install/");
        stubs = env.root() + QStringLiteral("/stubbin/");
        QDir().mkpath(install);
        QDir().mkpath(stubs);
        // The panel runs from this copy, so the Configurator and LxVBuilder stubs written beside
        // it are the ones it starts, and its help path points under install.
        ASSERT_TRUE(QFile::copy(builtProgramFolder() + QStringLiteral("/LxBackgroundPanel"),
                                install + QStringLiteral("LxBackgroundPanel")));
        // One logging script serves all three stubs, and each one writes its own log. xdg-open
        // goes in the stubs folder because the panel finds it on PATH.
        for (const QString &stub : {install + QStringLiteral("Configurator"), install + QStringLiteral("LxVBuilder"),
                                    stubs + QStringLiteral("xdg-open")}) {
            QFile file(stub);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(StubScript);
            file.close();
            // Owner read, write and execute. The execute bit is what lets the panel run the
            // script.
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
    void TearDown() override
    {
        // kill rather than terminate, since the test is already over. The wait makes sure the
        // process has ended before the next test starts its own.
        if (panel.state() != QProcess::NotRunning) {
            panel.kill();
            panel.waitForFinished(5000);
        }
        if (trayer.state() != QProcess::NotRunning) {
            trayer.kill();
            trayer.waitForFinished(5000);
        }
        // Parks the pointer in the corner so the next test does not begin with it over the spot
        // where a window opens.
        xdotool({QStringLiteral("mousemove"), QStringLiteral("1"), QStringLiteral("1")});
    }

    void writeConfig(const QByteArray &text)
    {
        QFile file(dataFolder + QStringLiteral("config.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // A missing file reads as an empty array, so contains() checks on it simply fail.
    QByteArray config() const
    {
        QFile file(dataFolder + QStringLiteral("config.ini"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Reads the <stub>.log that StubScript appends to. It is empty when the stub never ran.
    QByteArray stubLog(const QString &stub) const
    {
        QFile file(stub + QStringLiteral(".log"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    void start()
    {
        // Starts from the test's own environment and changes only the entries below.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Putting the stubs folder first makes the stub xdg-open win over any installed one.
        environment.insert(QStringLiteral("PATH"), stubs + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("LEXAMORE_SPEECH_OUTPUT"), QStringLiteral("memory"));
        // Removed so the panel never registers with the session of the desktop running the tests.
        // Only a test that sets sessionManager hands one over.
        environment.remove(QStringLiteral("SESSION_MANAGER"));
        if (!sessionManager.isEmpty())
            environment.insert(QStringLiteral("SESSION_MANAGER"), sessionManager);
        panel.setProcessEnvironment(environment);
        // With keepErrors the test reads standard error itself through readAllStandardError.
        // Otherwise it is forwarded to the test's own output.
        panel.setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        panel.start(install + QStringLiteral("LxBackgroundPanel"), {});
        ASSERT_TRUE(panel.waitForStarted(5000));
    }

    // Background in the margin, text colour in both halves left of the tool bar.
    bool showsPair(const QRect &at)
    {
        // For Panel (530, 50, 300, 80) the margin pixel is (531, 51). Upper is (532, 50, 270, 39)
        // and lower is (532, 91, 270, 39), which leaves out rows 89 and 90 and the right 28 pixels
        // where the tool bar is. Each half needs more than 30 near-white pixels.
        const QImage shot = grabScreen();
        const QRect upper(at.left() + 2, at.top(), at.width() - 30, at.height() / 2 - 1);
        const QRect lower(at.left() + 2, at.top() + at.height() / 2 + 1, at.width() - 30, at.height() / 2 - 1);
        return near(shot.pixel(at.topLeft() + QPoint(1, 1)), Background)
            && countPixels(shot, upper, qRgb(255, 255, 255)) > 30 && countPixels(shot, lower, qRgb(255, 255, 255)) > 30;
    }
    // The panel's visible window; 0 while there is none.
    quint32 panelWindow() const
    {
        // Takes the first visible window whose name is exactly the program's. Its id comes as
        // decimal text, and 0 means none, as X uses no window id 0.
        const QByteArrayList windows = x11test::visibleWindows(x11test::exactName(QStringLiteral("LxBackgroundPanel")));
        return windows.isEmpty() ? 0 : windows.first().toUInt();
    }
    bool panelVisible(const QRect &at = Panel)
    {
        // One pixel three in from the top-left corner is enough to tell the panel's background
        // from whatever lies under a hidden panel.
        return near(grabScreen().pixel(at.topLeft() + QPoint(3, 3)), Background);
    }

    void click(const QPoint &at, int button = 1)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        // The pause lets the pointer motion reach the window before the button is pressed.
        QThread::msleep(100);
        xdotool({QStringLiteral("click"), QString::number(button)});
    }
    // A notification area along the top of the screen.
    void startTray()
    {
        // trayer runs as a dock at the top right, 24 pixels high. The tray tests look for its icon
        // in the top 30 rows.
        trayer.start(QStringLiteral("trayer"),
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                      QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                      QStringLiteral("true"), QStringLiteral("--expand"), QStringLiteral("true")});
        ASSERT_TRUE(trayer.waitForStarted(5000));
        // Gives the tray time to appear before a test asks the panel to hide in it.
        QThread::msleep(800);
    }
    // Opens the context menu at the word and types the keys.
    void menu(const QStringList &keyNames)
    {
        // Button 3, the right button, opens the context menu over the word.
        click(OnWord, 3);
        keys(keyNames);
    }

    TempEnvironment env;
    QString dataFolder;
    QString install;
    QString stubs;
    QProcess panel;
    QProcess trayer;
    QString sessionManager;   // the SESSION_MANAGER of the panel started; none when empty
    bool keepErrors = false;  // standard error read by the test, not passed on
};

// Under no window manager the panel moves and sizes itself; under a
// reparenting one (openbox, as on LXDE and LXQt) the window manager does, and
// the window's place reaches the panel only through it.
class PanelPlaceX11Test : public PanelX11Test, public ::testing::WithParamInterface<const char *>
{
protected:
    void SetUp() override
    {
        PanelX11Test::SetUp();
        // Started after the base SetUp and before any panel, so the panel's first window already
        // meets the manager. The empty parameter is the run named none.
        windowManager = std::make_unique<x11test::WindowManager>(QLatin1String(GetParam()));
        ASSERT_TRUE(windowManager->waitUntilManaging(10000)) << "the window manager did not start";
    }
    void TearDown() override
    {
        // The base TearDown ends the panel and tray before the window manager is stopped.
        PanelX11Test::TearDown();
        windowManager.reset();
    }

    // The pair on show at exactly that rectangle: the desktop's black just outside it.
    bool shownAt(const QRect &at)
    {
        // Two pixels outside the top-left and bottom-right corners must not be background, while
        // two pixels just inside must be. For at = (700, 400, 300, 80), that means (698, 398) and
        // (1001, 481) are outside, and (703, 476) and (998, 401) are inside.
        const QImage shot = grabScreen();
        return showsPair(at) && !near(shot.pixel(at.topLeft() - QPoint(2, 2)), Background)
            && !near(shot.pixel(at.bottomRight() + QPoint(2, 2)), Background)
            && near(shot.pixel(at.bottomLeft() + QPoint(3, -3)), Background)
            && near(shot.pixel(at.topRight() + QPoint(-1, 1)), Background);
    }
    // Presses at from and moves the pointer by delta in steps, then releases.
    void drag(const QPoint &from, const QPoint &delta)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y())});
        QThread::msleep(100);
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        // Five steps, computed as delta * step / Steps, so the last step lands exactly on from +
        // delta. For (-100, -50) the pointer moves by (-20, -10) each step. The pauses let the
        // panel follow each motion.
        constexpr int Steps = 5;
        for (int step = 1; step <= Steps; ++step) {
            QThread::msleep(60);
            const QPoint to = from + delta * step / Steps;
            xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
        }
        QThread::msleep(100);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    }
    // Reads config.ini afresh on each call, so each check sees the latest save.
    panel::PanelSettings saved() const { return panel::readPanelSettings(dataFolder + QStringLiteral("config.ini")); }
    // The empty parameter names the run without a window manager.
    const char *wmName() const { return *GetParam() ? GetParam() : "none"; }

    std::unique_ptr<x11test::WindowManager> windowManager;
};

TEST_P(PanelPlaceX11Test, OpensAtItsPlaceFollowsDragAndEdgesAndKeepsThePlace)
{
    // Seven rows plus one given 0 as its third value. The count checked at the end, 7, leaves that
    // row out.
    std::vector<Row> rows;
    for (int i = 0; i < 7; ++i)
        rows.push_back({"word" + QByteArray::number(i), "Wort" + QByteArray::number(i)});
    rows.push_back({"learned", "gelernt", 0});
    writeVocabulary(dataFolder + QStringLiteral("Voc/Basic.lxdb"), rows);
    // WaitInterval 300 makes the pair change often. WX and WY put the window at (700, 400) with
    // the default 300×80 size.
    writeConfig("[main]\nActiveBDList=;\\Basic;\n[BPanel]\nWaitInterval=300\nWX=700\nWY=400\n");
    start();

    QRect at(700, 400, 300, 80);
    ASSERT_TRUE(waitFor([&] { return shownAt(at); }, 10000)) << "not at its saved place";
    grabScreen().copy(at).save(screenshot("pair"));
    QThread::msleep(700);   // two ticks later, a pair again
    EXPECT_TRUE(showsPair(at));

    // The grabbed spot stays under the pointer.
    drag(at.topLeft() + QPoint(60, 20), QPoint(-100, -50));
    // The grab at (760, 420) moved to (660, 370), so the panel must now be at (600, 350, 300, 80).
    at.translate(-100, -50);
    EXPECT_TRUE(waitFor([&] { return shownAt(at); }, 5000)) << "the drag did not move the panel by 100 left, 50 up";

    // Each edge and each corner follows the pointer; the opposite ones stay.
    struct Resize
    {
        const char *name;
        Qt::Edges edges;
        QPoint delta;
    };
    // Run in this order from (600, 350, 300, 80), the edges add up to left −80, right +80, top −50
    // and bottom +50, so the panel ends at (520, 300, 460, 180).
    const Resize resizes[] = {
        {"right", Qt::RightEdge, {40, 0}},
        {"bottom", Qt::BottomEdge, {0, 30}},
        {"left", Qt::LeftEdge, {-40, 0}},
        {"top", Qt::TopEdge, {0, -30}},
        {"bottom right", Qt::RightEdge | Qt::BottomEdge, {20, 10}},
        {"top left", Qt::LeftEdge | Qt::TopEdge, {-20, -10}},
        {"top right", Qt::RightEdge | Qt::TopEdge, {20, -10}},
        {"bottom left", Qt::LeftEdge | Qt::BottomEdge, {-20, 10}},
    };
    for (const Resize &resize : resizes) {
        SCOPED_TRACE(resize.name);
        // A dragged edge is grabbed one pixel inside it. An axis with no dragged edge uses the
        // centre, with x moved 40 left. For "right" at (600, 350, 300, 80) that gives (898, 389):
        // right() is 899 and the centre row is (350 + 429) / 2.
        const QPoint grab(resize.edges & Qt::LeftEdge ? at.left() + 1
                          : resize.edges & Qt::RightEdge ? at.right() - 1 : at.center().x() - 40,
                          resize.edges & Qt::TopEdge ? at.top() + 1
                          : resize.edges & Qt::BottomEdge ? at.bottom() - 1 : at.center().y());
        drag(grab, resize.delta);
        // at changes on the same edges by the same delta, so shownAt fails if any other side
        // moved.
        if (resize.edges & Qt::LeftEdge)
            at.setLeft(at.left() + resize.delta.x());
        if (resize.edges & Qt::RightEdge)
            at.setRight(at.right() + resize.delta.x());
        if (resize.edges & Qt::TopEdge)
            at.setTop(at.top() + resize.delta.y());
        if (resize.edges & Qt::BottomEdge)
            at.setBottom(at.bottom() + resize.delta.y());
        EXPECT_TRUE(waitFor([&] { return shownAt(at); }, 5000)) << "not resized";
    }
    grabScreen().save(screenshot((QByteArray("placed-") + wmName()).constData()));

    // Exit writes where the window is; the next start opens there.
    click(at.topLeft() + QPoint(100, 30), 3);
    keys({QStringLiteral("e")});
    ASSERT_TRUE(panel.waitForFinished(5000));
    EXPECT_EQ(saved().normalRect, at);
    start();
    EXPECT_TRUE(waitFor([&] { return shownAt(at); }, 10000)) << "not where it was left";

    // A corner dragged far inwards stops at the least size, which the window
    // manager was told.
    const quint32 window = panelWindow();
    EXPECT_EQ(x11test::minimumSizeHint(window), panel::MinimumSize);
    // From the bottom-right corner inwards by (400, 200), 460×180 would become 60 by −20. That is
    // below the least size, so the window must stop at panel::MinimumSize with its top-left kept.
    drag(at.bottomRight() - QPoint(1, 1), QPoint(-400, -200));
    at.setSize(panel::MinimumSize);
    // Checked on the window's X geometry. The failure message reports the size it reached.
    EXPECT_TRUE(waitFor([&] { return x11test::windowGeometry(window) == at; }, 5000))
        << "at " << x11test::windowGeometry(window).width() << "x" << x11test::windowGeometry(window).height();

    // SIGTERM must save just as Exit does: the place, the interval and MAXIMIZED=0.
    panel.terminate();
    ASSERT_TRUE(panel.waitForFinished(5000));
    EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saved().normalRect, at);
    EXPECT_EQ(saved().waitInterval, 300);
    EXPECT_TRUE(config().contains("MAXIMIZED=0"));
    EXPECT_EQ(showCount(dataFolder + QStringLiteral("Voc/Basic.lxdb")), "7");
}

// A click with no hold time, a quick double-click and a held one are clicks,
// never a move; "Full window" is what the screen shows, restored to the saved
// rectangle even when the panel started full; no task-bar button.
TEST_P(PanelPlaceX11Test, ClicksStayClicksAndFullWindowIsWhatTheScreenShows)
{
    const QString vocabulary = dataFolder + QStringLiteral("Voc/Basic.lxdb");
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({"word" + QByteArray::number(i), "Wort" + QByteArray::number(i)});
    writeVocabulary(vocabulary, rows);
    // A saved size below the least is brought up to it.
    writeConfig("[main]\nActiveBDList=;\\Basic;\n[BPanel]\nWaitInterval=60000\nWX=500\nWY=300\nWWidth=5\nWHeight=2\n");
    start();
    quint32 window = 0;
    ASSERT_TRUE(waitFor([&] { return (window = panelWindow()) != 0; }, 10000));
    EXPECT_TRUE(waitFor([&] { return x11test::windowGeometry(window) == QRect(QPoint(500, 300), panel::MinimumSize); },
                        5000));
    // Both states keep the panel out of the task bar and the pager.
    const QByteArrayList states = x11test::windowStates(window);
    EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_TASKBAR")) << states.join(' ').constData();
    EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_PAGER")) << states.join(' ').constData();
    panel.terminate();
    ASSERT_TRUE(panel.waitForFinished(5000));
    // The size written back is the raised one, not 5×2.
    EXPECT_EQ(saved().normalRect, QRect(QPoint(500, 300), panel::MinimumSize));

    // Without WWidth and WHeight the panel takes the default 300×80 at (500, 300). The long
    // WaitInterval keeps the pair from changing while marks are counted.
    writeConfig("[main]\nActiveBDList=;\\Basic;\n[BPanel]\nWaitInterval=60000\nWX=500\nWY=300\n");
    start();
    const QRect at(500, 300, 300, 80);
    ASSERT_TRUE(waitFor([&] { return shownAt(at); }, 10000));
    window = panelWindow();
    // (620, 320), on the word and left of the tool bar.
    const QPoint onWord = at.topLeft() + QPoint(120, 20);
    const auto pointerAt = [](const QPoint &p) {
        xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    };
    // (750, 500) lies outside the panel, below its bottom row 379. The 400 ms wait lets any move a
    // click started show before shownAt looks.
    const auto movedAway = [&] {
        pointerAt(at.topLeft() + QPoint(250, 200));
        QThread::msleep(400);
    };

    // A tap, then the pointer goes elsewhere: the panel stays.
    pointerAt(onWord);
    QThread::msleep(100);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    movedAway();
    EXPECT_TRUE(shownAt(at)) << "a tap moved the panel";

    // A quick double-click and a held one each mark the pair.
    pointerAt(onWord);
    QThread::msleep(100);
    // Two clicks 80 ms apart mark the pair, taking the active rows from 6 to 5.
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return countActive(vocabulary) == 5; }, 3000)) << "the quick double-click";
    movedAway();
    EXPECT_TRUE(shownAt(at)) << "the double-click moved the panel";
    pointerAt(onWord);
    QThread::msleep(100);
    // Each press is held 60 ms with a 60 ms gap, a slower double-click that takes the active rows
    // from 5 to 4.
    for (int i = 0; i < 2; ++i) {
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        QThread::msleep(60);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        QThread::msleep(60);
    }
    EXPECT_TRUE(waitFor([&] { return countActive(vocabulary) == 4; }, 3000)) << "the held double-click";
    movedAway();
    EXPECT_TRUE(shownAt(at));

    // Full window and back; then full at the end, and the next start full.
    const auto fullWindow = [&](const QPoint &on) {
        click(on, 3);
        keys({QStringLiteral("f")});
    };
    const QRect screen = grabScreen().rect();
    // Full means the window starts at the origin, spans the screen's width and is taller than
    // three quarters of the screen, for example more than 576 rows on a 768-row screen.
    const auto full = [&] {
        const QRect now = x11test::windowGeometry(window);
        return now.topLeft() == QPoint(0, 0) && now.width() == screen.width() && now.height() > screen.height() * 3 / 4;
    };
    fullWindow(onWord);
    EXPECT_TRUE(waitFor(full, 5000)) << "not full";
    // (640, 400) lies below the saved rectangle but inside the full window, so the menu opens on
    // the full panel.
    fullWindow(QPoint(640, 400));
    EXPECT_TRUE(waitFor([&] { return shownAt(at); }, 5000)) << "not back at its place";
    fullWindow(onWord);
    ASSERT_TRUE(waitFor(full, 5000));
    panel.terminate();
    ASSERT_TRUE(panel.waitForFinished(5000));
    // Ended while full, the saved rectangle is still the normal one, with maximized set.
    EXPECT_EQ(saved().normalRect, at);
    EXPECT_TRUE(saved().maximized);

    start();
    // Started from a maximized save, the window must come up full.
    ASSERT_TRUE(waitFor([&] { return (window = panelWindow()) != 0 && full(); }, 10000)) << "did not start full";
    QThread::msleep(300);
    fullWindow(QPoint(640, 400));
    // Leaving full goes to the saved rectangle, which this run has not yet shown.
    EXPECT_TRUE(waitFor([&] { return shownAt(at); }, 5000)) << "not restored to the saved rectangle";
    panel.terminate();
    ASSERT_TRUE(panel.waitForFinished(5000));
    EXPECT_EQ(saved().normalRect, at);
    EXPECT_FALSE(saved().maximized);
}

// Each placed test runs four times: once with no window manager and once under each of three
// others. Test names must be non-empty alphanumeric text, so the empty parameter is named none.
INSTANTIATE_TEST_SUITE_P(WindowManagers, PanelPlaceX11Test,
                         ::testing::Values("", "openbox", "xfwm4", "icewm"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? info.param : "none");
                         });

TEST_F(PanelX11Test, UnderAnotherProgramsLockTheWindowComesAtOnceAndEveryWaitIsBounded)
{
    const QString file = dataFolder + QStringLiteral("Voc/Basic.lxdb");
    writeVocabulary(file, {{"word", "Wort"}, {"other", "andere"}});
    writeConfig("[main]\nActiveBDList=;\\Basic;\n[BPanel]\nWaitInterval=300\n");
    QProcess holder;
    // The helper named by LOCK_HOLDER prints locked once it holds the file. Reading that line, not
    // the process start, tells the test the lock is in place.
    const auto hold = [&] {
        holder.start(QStringLiteral(LOCK_HOLDER), {file, QStringLiteral("exclusive"), QStringLiteral("30000")});
        return holder.waitForReadyRead(10000) && holder.readLine().trimmed() == "locked";
    };
    const auto release = [&] {
        holder.kill();
        holder.waitForFinished(5000);
    };

    ASSERT_TRUE(hold());
    // Started before start(), so the limit below covers the panel's whole startup.
    QElapsedTimer timer;
    timer.start();
    start();
    ASSERT_TRUE(waitFor([&] { return panelVisible(); }, 5000)) << "no window while the file is locked";
    EXPECT_LT(timer.elapsed(), 5000);
    // The window is shown but holds no text, because with the file locked there is no pair to draw
    // yet.
    EXPECT_FALSE(showsPair(Panel));
    release();
    ASSERT_TRUE(waitFor([&] { return showsPair(Panel); }, 5000)) << "no pair once the file is free";

    // A mark and the count at the end under a lock that stays: each gives up
    // after the write wait, and nothing in the file changes.
    ASSERT_TRUE(hold());
    xdotool({QStringLiteral("mousemove"), QString::number(OnWord.x()), QString::number(OnWord.y())});
    // A double-click on the word tries to mark the pair while the lock is held.
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    QThread::msleep(200);
    timer.restart();
    panel.terminate();
    // The panel is given up to 20000 ms but must end within 13000. The mark and the count at the
    // end each give up after their bounded wait instead of blocking until the lock goes.
    ASSERT_TRUE(panel.waitForFinished(3 * 5000 + 5000));
    EXPECT_LT(timer.elapsed(), 2 * 5000 + 3000);
    release();
    // Still 2 active and "0" as written: neither the mark nor the count reached the file.
    EXPECT_EQ(countActive(file), 2);
    EXPECT_EQ(showCount(file), "0");
}

// Every end from outside saves as SIGTERM does and ends the panel at once:
// the session manager's end with its save before and without one, the window
// destroyed by another program, Ctrl+C in the terminal.
TEST_F(PanelX11Test, EveryEndFromOutsideSavesAndEndsAtOnce)
{
    enum class End { SaveThenDie, Die, WindowDestroyed, Interrupt };
    struct Case
    {
        const char *name;
        End end;
    };
    const Case cases[] = {
        {"the session's end after its save", End::SaveThenDie},
        {"the session's end alone", End::Die},
        {"the window destroyed", End::WindowDestroyed},
        {"Ctrl+C", End::Interrupt},
    };
    const QString file = dataFolder + QStringLiteral("Voc/Basic.lxdb");
    const QRect at(610, 420, 300, 80);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh vocabulary and config.ini, so one case's save cannot
        // satisfy the next.
        QFile::remove(file);
        std::vector<Row> rows;
        for (int i = 0; i < 7; ++i)
            rows.push_back({"word" + QByteArray::number(i), "Wort" + QByteArray::number(i)});
        writeVocabulary(file, rows);
        writeConfig("[main]\nActiveBDList=;\\Basic;\n[BPanel]\nWX=610\nWY=420\nWaitInterval=700\n");
        const bool bySession = c.end == End::SaveThenDie || c.end == End::Die;
        // A new session manager for each case. Its address reaches the panel only in the two
        // session cases, since start() removes SESSION_MANAGER otherwise.
        sessiontest::SessionManager manager;
        sessionManager = bySession ? manager.address() : QString();
        ASSERT_FALSE(bySession && sessionManager.isEmpty()) << "no session manager";
        start();
        if (bySession) {
            // The session cases need the panel registered before the manager can ask it to save or
            // die.
            ASSERT_TRUE(manager.waitForClient(10000)) << "the panel did not register";
        }
        ASSERT_TRUE(waitFor([&] { return showsPair(at); }, 10000));

        QElapsedTimer timer;
        switch (c.end) {
        case End::SaveThenDie:
            // The config.ini written above has no MAXIMIZED key, so finding MAXIMIZED=0 shows the
            // save itself wrote the file before die was sent.
            ASSERT_TRUE(manager.saveYourself(true, 5000));
            EXPECT_TRUE(config().contains("MAXIMIZED=0")) << "the save of the session wrote nothing";
            // Each case starts the timer just before the end is sent, so the 1000 ms limit covers
            // only the shutdown.
            timer.start();
            manager.die();
            break;
        case End::Die:
            timer.start();
            manager.die();
            break;
        case End::WindowDestroyed:
            timer.start();
            // xdotool windowclose destroys the panel's window from outside.
            xdotool({QStringLiteral("windowclose"), QString::number(panelWindow())});
            break;
        case End::Interrupt:
            // SIGINT, the signal Ctrl+C sends in a terminal.
            timer.start();
            ::kill(pid_t(panel.processId()), SIGINT);
            break;
        }
        ASSERT_TRUE(panel.waitForFinished(5000)) << "the panel ran on";
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(panel.exitCode(), 0);
        // Whichever way it ended, the panel must have saved the place, the interval, MAXIMIZED=0
        // and the count of 7.
        const panel::PanelSettings saved = panel::readPanelSettings(dataFolder + QStringLiteral("config.ini"));
        EXPECT_EQ(saved.normalRect, at);
        EXPECT_EQ(saved.waitInterval, 700);
        EXPECT_TRUE(config().contains("MAXIMIZED=0"));
        EXPECT_EQ(showCount(file), "7");
    }
}

// The box of the writes lost at Exit is up, and the session or a signal ends
// the panel: it ends at once, the lost writes said on standard error.
TEST_F(PanelX11Test, AQuitSignalEndsThePanelWhileTheBoxOfLostWritesIsUp)
{
    const QString file = dataFolder + QStringLiteral("Voc/Basic.lxdb");
    writeVocabulary(file, {{"word", "Wort"}, {"other", "andere"}});
    writeConfig("[main]\nActiveBDList=;\\Basic;\n");
    // Standard error is kept for the test to read, not forwarded.
    keepErrors = true;
    start();
    ASSERT_TRUE(waitFor([&] { return showsPair(Panel); }, 10000));
    QProcess holder;
    // The lock is taken only after the pair is shown, so only the writes at Exit meet it.
    holder.start(QStringLiteral(LOCK_HOLDER), {file, QStringLiteral("exclusive"), QStringLiteral("30000")});
    ASSERT_TRUE(holder.waitForReadyRead(10000) && holder.readLine().trimmed() == "locked");

    menu({QStringLiteral("e")});
    // The count's write waits for the lock, then the box comes.
    ASSERT_TRUE(waitFor([&] { return panelWindow() != 0; }, 10000)) << "no box";
    // A short pause so the box is drawn before the screenshot.
    QThread::msleep(300);
    grabScreen().save(screenshot("lost-writes-box"));
    QElapsedTimer timer;
    timer.start();
    // SIGTERM while the box is up must end the panel within a second.
    panel.terminate();
    ASSERT_TRUE(panel.waitForFinished(5000)) << "the box held the panel";
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_EQ(panel.exitStatus(), QProcess::NormalExit);
    const QByteArray errors = panel.readAllStandardError();
    EXPECT_TRUE(errors.contains("Basic.lxdb")) << errors.constData();
    // Exactly one line on standard error, and it names the vocabulary whose write was lost.
    EXPECT_EQ(errors.count('\n'), 1) << errors.constData();
    holder.kill();
    holder.waitForFinished(5000);
}

// config.ini a FIFO, a socket, a folder, a device: it reads as missing, the
// window comes with the defaults, and SIGTERM ends the program at once.
TEST_F(PanelX11Test, ASettingsFileThatIsNoFileReadsAsMissingAndHoldsNothingBack)
{
    const QString config = dataFolder + QStringLiteral("config.ini");
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        // QFile::remove does not remove a folder, so rmdir clears one left by a folder row, and
        // each call does nothing when there is nothing of its kind.
        QFile::remove(config);
        QDir().rmdir(config);
        ASSERT_TRUE(unusual::make(config, row.kind));
        start();
        const QString title = x11test::exactName(QStringLiteral("LxBackgroundPanel"));
        ASSERT_TRUE(waitFor([&] { return !x11test::visibleWindows(title).isEmpty(); }, 10000));
        QElapsedTimer timer;
        timer.start();
        panel.terminate();
        // Up to 10000 ms to end, but it must take under 7000.
        ASSERT_TRUE(panel.waitForFinished(5000 + 5000));
        EXPECT_LT(timer.elapsed(), 5000 + 2000);
        // Still no regular file, so the save at the end did not put a file in place of the odd
        // one.
        EXPECT_FALSE(QFileInfo(config).isFile());
    }
}

// Each settings file the panel reads over the bound (sparse, so cheap to
// make): left alone, the window comes on the defaults, SIGTERM ends the
// program at once, and the file is not replaced by the place written at the end.
TEST_F(PanelX11Test, ASettingsFileOverTheBoundIsLeftAloneAndHoldsNothingBack)
{
    // 2 << 30 is 2147483648 bytes.
    constexpr qint64 Size = qint64(2) << 30;
    // The settings files the panel reads: config.ini in the data folder, links.ini beside the
    // program, and registry.ini and the autostart entry under the config home.
    for (const QString &path : {dataFolder + QStringLiteral("config.ini"), install + QStringLiteral("links.ini"),
                                env.configHome() + QStringLiteral("/lexamore/registry.ini"),
                                env.configHome() + QStringLiteral("/autostart/LxBPanel.desktop")}) {
        SCOPED_TRACE(path.toStdString());
        QDir().mkpath(QFileInfo(path).path());
        // Removed first, so resize grows an empty file into a sparse one with no data blocks.
        QFile::remove(path);
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(Size));
        }
        QElapsedTimer timer;
        timer.start();
        // The timer starts before start(), so the 10000 ms limit includes reading the oversized
        // file.
        start();
        ASSERT_TRUE(waitFor([&] { return panelVisible(); }, 10000)) << "no window";
        EXPECT_LT(timer.elapsed(), 10000);
        timer.restart();
        panel.terminate();
        ASSERT_TRUE(panel.waitForFinished(5000 + 5000));
        EXPECT_LT(timer.elapsed(), 5000 + 2000);
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        // Same size and still no allocated blocks: the panel neither truncated nor wrote into the
        // file.
        EXPECT_EQ(status.st_size, Size);
        EXPECT_EQ(status.st_blocks, 0) << "the file was written";
        // Removed so that in the next round only the next path is over the bound.
        QFile::remove(path);
    }
}

TEST_F(PanelX11Test, MenuToolBarAndDoubleClickCommands)
{
    // A name with blanks, quotes and a command substitution reaches the builder whole.
    const QString name = QStringLiteral("My \"Voc\" $(touch pwned)");
    const QString vocabulary = dataFolder + QStringLiteral("Voc/") + name + QStringLiteral(".lxdb");
    std::vector<Row> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({"w" + QByteArray::number(i), "t" + QByteArray::number(i)});
    writeVocabulary(vocabulary, rows);
    // ActiveBDList names the vocabulary by its base name, with the blanks, quotes and $( ) left as
    // they are.
    writeConfig("[main]\nActiveBDList=;\\" + name.toUtf8() + ";\n");
    start();
    ASSERT_TRUE(waitFor([&] { return showsPair(Panel); }, 10000));

    click(OnWord, 3);
    QThread::msleep(500);
    const QImage withMenu = grabScreen();
    withMenu.copy(QRect(500, 40, 500, 320)).save(screenshot("menu"));
    // More than 5000 near-white pixels in a 140×160 area below and right of the click means the
    // menu is open.
    EXPECT_GT(countPixels(withMenu, QRect(650, 100, 140, 160), qRgb(255, 255, 255), 30), 5000) << "no menu";
    keys({QStringLiteral("Escape")});

    // Learned by the menu, the tool bar and a double-click: one pair each.
    menu({QStringLiteral("l")});
    EXPECT_TRUE(waitFor([&] { return countActive(vocabulary) == 5; }, 5000));
    click(LearnedButton);
    EXPECT_TRUE(waitFor([&] { return countActive(vocabulary) == 4; }, 5000));
    xdotool({QStringLiteral("mousemove"), QString::number(OnWord.x()), QString::number(OnWord.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("80"), QStringLiteral("1")});
    EXPECT_TRUE(waitFor([&] { return countActive(vocabulary) == 3; }, 5000));
    // Next shows another pair without marking one, so the count stays at 3.
    click(NextButton);
    QThread::msleep(300);
    EXPECT_EQ(countActive(vocabulary), 3);
    EXPECT_TRUE(showsPair(Panel));

    // "5 sec", then the background colour, accepted as it stands, at once in config.ini.
    menu({QStringLiteral("o"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Down"),
          QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    // The interval submenu marks "5 sec" alone.
    menu({QStringLiteral("o"), QStringLiteral("Right")});
    QThread::msleep(500);
    grabScreen().copy(QRect(500, 40, 700, 420)).save(screenshot("menu-intervals"));
    keys({QStringLiteral("Escape"), QStringLiteral("Escape"), QStringLiteral("Escape")});
    // o, Down, Down opens the background colour choice. The Return after the pause accepts it
    // unchanged, so config.ini must then hold the value noted beside Background.
    menu({QStringLiteral("o"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    QThread::msleep(800);
    keys({QStringLiteral("Return")});
    EXPECT_TRUE(waitFor([&] { return config().contains("bkColor=16711808"); }, 5000)) << config().constData();

    // Autostart on and off.
    const QString entry = env.configHome() + QStringLiteral("/autostart/LxBPanel.desktop");
    const QStringList autostart = {QStringLiteral("o"), QStringLiteral("Down"), QStringLiteral("Down"),
                                   QStringLiteral("Down"), QStringLiteral("Return")};
    // The same entry toggles: the first press writes the desktop entry and the second removes it.
    menu(autostart);
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(entry); }, 3000));
    menu(autostart);
    EXPECT_TRUE(waitFor([&] { return !QFileInfo::exists(entry); }, 3000));

    // The other programs, the help, the home page and the two mail links.
    menu({QStringLiteral("c")});
    menu({QStringLiteral("v")});
    // Up, Up, Right opens the help submenu. Its first four entries go to xdg-open and the fifth
    // opens the About box.
    const QStringList help = {QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Right")};
    menu(help + QStringList{QStringLiteral("Return")});
    menu(help + QStringList{QStringLiteral("Down"), QStringLiteral("Return")});
    menu(help + QStringList{QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    menu(help + QStringList{QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                            QStringLiteral("Return")});
    // The stubs run apart from the panel, so the test waits until all four xdg-open calls are
    // logged.
    EXPECT_TRUE(waitFor([&] { return stubLog(stubs + QStringLiteral("xdg-open")).count("argc=1") == 4; }, 5000));
    EXPECT_EQ(stubLog(install + QStringLiteral("Configurator")), "argc=0\n");
    // One argument holding the whole path shows that the name's blanks, quotes and $( ) were
    // neither split nor run by a shell.
    EXPECT_EQ(stubLog(install + QStringLiteral("LxVBuilder")), "argc=1\n[" + vocabulary.toUtf8() + "]\n");
    EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("pwned")));
    const QByteArray help_ = "file://" + install.toUtf8() + "help/";
    // Four single-argument calls in menu order. The first and last both open the help page under
    // install.
    EXPECT_EQ(stubLog(stubs + QStringLiteral("xdg-open")),
              "argc=1\n[" + help_ + "panel.html]\n"
              "argc=1\n[mailto:?subject=LxBackgroundPanel%20support]\n"
              "argc=1\n[mailto:?subject=Lexamore%20Subscribe]\n"
              "argc=1\n[" + help_ + "panel.html]\n");

    // The About box.
    menu(help + QStringList{QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down"),
                            QStringLiteral("Down"), QStringLiteral("Return")});
    QByteArray about;
    EXPECT_TRUE(waitFor(
        [&] {
            // Empty output means no visible window has the About title yet, so the poll goes on.
            about = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QStringLiteral("About LxBackground Panel")});
            return !about.isEmpty();
        },
        5000));
    QThread::msleep(300);
    grabScreen().copy(QRect(0, 0, 1000, 400)).save(screenshot("about"));
    // Return closes the About box before the final Exit.
    keys({QStringLiteral("Return")});

    menu({QStringLiteral("e")});
    ASSERT_TRUE(panel.waitForFinished(5000));
    const panel::PanelSettings saved = panel::readPanelSettings(dataFolder + QStringLiteral("config.ini"));
    // 5000 comes from the "5 sec" choice, and 3 active rows remain after three pairs were marked.
    EXPECT_EQ(saved.waitInterval, 5000);
    EXPECT_EQ(showCount(vocabulary), "3");
}

// Hundreds of active vocabularies: their submenu scrolls within the screen
// instead of running off it in columns.
TEST_F(PanelX11Test, AVocabularySubmenuOfHundredsOfEntriesStaysOnTheScreen)
{
    writeVocabulary(dataFolder + QStringLiteral("Voc/Basic.lxdb"), {{"house", "Haus"}, {"mouse", "Maus"}});
    // An ActiveBDList of 400 entries, all for the same vocabulary.
    QByteArray list = "[main]\nActiveBDList=;";
    for (int i = 0; i < 400; ++i)
        list += "\\Basic;";
    writeConfig(list + "\n");
    start();
    ASSERT_TRUE(waitFor([&] { return showsPair(Panel); }, 10000));

    // Up five times and Right open the Vocabulary submenu named in the assertion below.
    menu({QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Up"),
          QStringLiteral("Up"), QStringLiteral("Right")});
    QList<QRect> popups;
    // Polls the panel's visible windows and keeps those more than 160 rows high, twice the panel's
    // height, which leaves out the panel itself. The poll stops when there are exactly two.
    waitFor(
        [&] {
            popups.clear();
            const QByteArray found = xdotoolOutput(
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(panel.processId())});
            for (const QByteArray &window : found.split('\n')) {
                const QRect place = x11test::windowGeometry(window.toULongLong());
                // The != 0 check drops the empty text after the last newline.
                if (window.toULongLong() != 0 && place.height() > Panel.height() * 2)
                    popups.append(place);
            }
            return popups.size() == 2;
        },
        5000);
    QThread::msleep(300);
    grabScreen().save(screenshot("menu-many-vocabularies"));
    // Asserted only after the screenshot, so a wrong layout is still saved to look at.
    ASSERT_EQ(popups.size(), 2) << "the menu and its Vocabulary submenu";
    const QRect screen(QPoint(0, 0), grabScreen().size());
    for (const QRect &popup : popups) {
        EXPECT_TRUE(screen.contains(popup)) << popup.x() << ',' << popup.y() << ' ' << popup.width() << 'x'
                                            << popup.height();
        // One column of names.
        EXPECT_LT(popup.width(), screen.width() / 4);
    }
    keys({QStringLiteral("Escape"), QStringLiteral("Escape")});
}

TEST_F(PanelX11Test, HidesInTheTrayOnlyWhereThereIsOne)
{
    writeVocabulary(dataFolder + QStringLiteral("Voc/Basic.lxdb"), {{"house", "Haus"}, {"mouse", "Maus"}});
    writeConfig("[main]\nActiveBDList=;\\Basic;\n");
    start();
    ASSERT_TRUE(waitFor([&] { return showsPair(Panel); }, 10000));

    // No tray: the panel says why and stays.
    menu({QStringLiteral("h")});
    QThread::msleep(600);
    keys({QStringLiteral("Return")});
    EXPECT_TRUE(panelVisible());

    startTray();
    menu({QStringLiteral("h")});
    // With trayer running, the same key hides the panel.
    EXPECT_TRUE(waitFor([&] { return !panelVisible(); }, 5000)) << "still shown";

    // The tray's only icon: what differs from the tray's background at its right end.
    QImage strip;
    QRect icon;
    EXPECT_TRUE(waitFor(
        [&] {
            const QImage shot = grabScreen();
            strip = shot.copy(QRect(shot.width() - 200, 0, 200, 30));
            icon = QRect();
            // The colour at (2, 2) of the right 200×30 strip stands for the tray. Every pixel
            // differing from it by more than 40 is joined into icon, and joining a null QRect with
            // a pixel gives that pixel.
            const QRgb tray = strip.pixel(2, 2);
            for (int y = 0; y < strip.height(); ++y) {
                for (int x = 0; x < strip.width(); ++x) {
                    if (!near(strip.pixel(x, y), tray, 40))
                        icon |= QRect(x, y, 1, 1);
                }
            }
            // At least 8 pixels wide, so a stray pixel is not taken for the icon.
            return icon.width() >= 8;
        },
        5000));
    strip.save(screenshot("tray"));
    // Back to screen coordinates, since the strip starts 200 pixels left of the right edge.
    click(QPoint(grabScreen().width() - 200 + icon.center().x(), icon.center().y()));
    const bool back = waitFor([&] { return showsPair(Panel); }, 5000);
    grabScreen().save(screenshot("after-tray-click"));
    EXPECT_TRUE(back) << "the click did not bring it back";
}

// Hidden in the notification area when it goes away (its program ends or
// crashes), the panel shows itself again, as nothing else could bring it back.
TEST_F(PanelX11Test, HiddenInTheTrayItShowsItselfWhenTheTrayGoes)
{
    writeVocabulary(dataFolder + QStringLiteral("Voc/Basic.lxdb"), {{"house", "Haus"}, {"mouse", "Maus"}});
    writeConfig("[main]\nActiveBDList=;\\Basic;\n");
    start();
    ASSERT_TRUE(waitFor([&] { return showsPair(Panel); }, 10000));

    // Two ways for the tray to go, called through a member-function pointer: terminate sends
    // SIGTERM and kill sends SIGKILL.
    const struct
    {
        const char *name;
        void (QProcess::*end)();
    } ends[] = {
        {"the tray ends", &QProcess::terminate},
        {"the tray crashes", &QProcess::kill},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.name);
        startTray();
        menu({QStringLiteral("h")});
        ASSERT_TRUE(waitFor([&] { return !panelVisible(); }, 5000)) << "not hidden";
        // The panel stays hidden a while before the tray goes.
        QThread::msleep(500);
        (trayer.*end.end)();
        ASSERT_TRUE(trayer.waitForFinished(5000));
        QElapsedTimer sinceGone;
        sinceGone.start();
        EXPECT_TRUE(waitFor([&] { return showsPair(Panel); }, 5000)) << "still hidden";
        // Screenshots are slow on a loaded machine; the poll itself is 200 ms.
        EXPECT_LT(sinceGone.elapsed(), 4000);
        QThread::msleep(700);   // the word changes again
        EXPECT_TRUE(showsPair(Panel));
    }
    // Exit ends the panel after both cases.
    menu({QStringLiteral("e")});
    EXPECT_TRUE(panel.waitForFinished(5000));
}

} // namespace
