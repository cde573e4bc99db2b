#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"
#include "tests/jpeg/TestJpeg.h"
#include "tests/x11/X11TestSupport.h"

#include "platform/MessageBox.h"
#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"
#include "store/vocabulary/tests/HelperProcess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using x11test::grabScreen;
using x11test::near;
using x11test::rootWindow;
using x11test::waitFor;
using x11test::windowTitle;
using x11test::xdotool;
using x11test::xdotoolOutput;

const QSize Screen(1920, 1080);   // the Xvfb screen of the X tests

// For a short word at 60 points the boxes are about 160 pixels high, with a
// margin of 90 pixels left of the text.
QPoint wordBoxMargin()
{
    return {790, 150};
}

class SaverWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store::InitSqliteStore();
        dataFolder = env.makeDataFolder();
        // The built programs' folder holds the library link, as an install folder does.
        env.writeFile(QStringLiteral("config/lexamore/registry.ini"),
                      "[HKEY_CURRENT_USER\\software\\LexamoreSS]\nDataPath=" + builtProgramFolder().toUtf8()
                          + "/\n");
        // A folder with a blank, quoted by hand.
        const QString pictures = env.root() + QStringLiteral("/My Pictures");
        env.writeFile(QStringLiteral("My Pictures/folder.jpg/inside"), "a folder named like a picture");
        // None of these may hold back the window, whichever picture is drawn first.
        for (const unusual::Case &odd : unusual::Cases)
            ASSERT_TRUE(unusual::make(pictures + QStringLiteral("/odd%1.jpg").arg(int(odd.kind)), odd.kind)) << odd.name;
        ASSERT_TRUE(saver::test::writeJpeg(pictures + QStringLiteral("/halves.jpg"),
                                           saver::test::halvesPicture({640, 360})));
        env.writeFile(QStringLiteral("data/Lexamore/themes.ini"),
                      "[main]\nShowPict=1\nChangePictAfter=0\nPathToPic=\"" + pictures.toUtf8()
                          + "\"\nUseSchemeMode=0\nCurScheme=test\n"
                            "[test]\nAlfa=200\nScreenColor=0\nBgColor1=16777215\nBgColor2=65535\n"
                            "TextColor1=8388608\nTextColor2=128\n");
        // Any value but 0 asks for speech; a run that set it up writes back 1.
        env.writeFile(QStringLiteral("data/Lexamore/config.ini"),
                      "[main]\nActiveBDList=;\\Test;\nWaitInterval=1\nSayText=7\n");
        store::VocabularyContent content;
        content.pairs = {{QStringLiteral("alpha"), QStringLiteral("beta"), true}};
        ASSERT_TRUE(store::writeVocabularyFile(vocabularyPath(), content));
    }
    void TearDown() override
    {
        if (saver.state() != QProcess::NotRunning) {
            saver.kill();
            saver.waitForFinished(5000);
        }
        store::ReleaseSqliteStore();
    }

    QString vocabularyPath() const { return dataFolder + QStringLiteral("Voc/Test.lxdb"); }

    // The rows of a one-column query on the vocabulary, as stored.
    QByteArrayList column(const QByteArray &sql)
    {
        store::TSQLite db(vocabularyPath(), store::TSQLite::OpenMode::ReadOnly);
        QByteArrayList lines;
        if (!db.RunQueryBytes(sql, &lines) && !lines.isEmpty())
            lines.removeFirst();
        return lines;
    }

    void startSaver(const QProcessEnvironment &environment)
    {
        saver.setProcessEnvironment(environment);
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver"), {QStringLiteral("/s")});
        ASSERT_TRUE(saver.waitForStarted(5000));
    }

    // Without speech: no engine library.
    QProcessEnvironment silentEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LEXAMORE_ESPEAK_LIBRARY"), env.root() + QStringLiteral("/none.so"));
        return environment;
    }

    // The word box at rest over the picture's red half.
    static bool wordBoxOnShow()
    {
        const QImage shot = grabScreen();
        return !shot.isNull() && near(shot.pixel(wordBoxMargin()), qRgb(255, 200, 200));
    }

    void closeWithEscape()
    {
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
        ASSERT_TRUE(saver.waitForFinished(5000));
        EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(saver.exitCode(), 0);
    }

    QByteArray activeFlag()
    {
        store::TSQLite db(vocabularyPath(), store::TSQLite::OpenMode::ReadOnly);
        QByteArrayList lines;
        if (db.RunQueryBytes("SELECT Active FROM Data", &lines) || lines.size() < 2)
            return QByteArray();
        return lines.at(1);
    }

    TempEnvironment env;
    QString dataFolder;
    QProcess saver;
};

} // namespace

// The saver stands over an always-on-top window (as the panel is) under
// every window manager: some keep such windows over full-screen ones.
class SaverAboveX11Test : public SaverWindowTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(SaverAboveX11Test, CoversAnAlwaysOnTopWindow)
{
    x11test::WindowManager windowManager{QLatin1String(GetParam())};
    ASSERT_TRUE(windowManager.waitUntilManaging(10000)) << "the window manager did not start";
    const QRgb panelColor = qRgb(0x80, 0x00, 0xff);
    x11test::AlwaysOnTopWindow panel(QRect(100, 600, 300, 80), panelColor);
    ASSERT_TRUE(panel.waitUntilShown(5000));
    // Where the window manager put it.
    QRect at;
    ASSERT_TRUE(waitFor(
        [&] {
            const QByteArrayList found = x11test::visibleWindows(x11test::exactName(QStringLiteral("always on top")));
            at = found.isEmpty() ? QRect() : x11test::windowGeometry(found.first().toULongLong());
            return at.isValid() && near(grabScreen().pixel(at.center()), panelColor, 4);
        },
        5000))
        << "the always-on-top window is not shown; at " << at.x() << "," << at.y() << " " << at.width() << "x"
        << at.height();
    startSaver(silentEnvironment());
    ASSERT_TRUE(waitFor(wordBoxOnShow, 10000)) << "no word box";
    QThread::msleep(300);
    EXPECT_FALSE(near(grabScreen().pixel(at.center()), panelColor, 4)) << "the always-on-top window covers the saver";
    closeWithEscape();
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SaverAboveX11Test, ::testing::Values("", "openbox", "xfwm4", "icewm"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(*info.param ? info.param : "none");
                         });

TEST_F(SaverWindowTest, ShowsBothBoxesOverThePictureLearnsWithF8AndClosesOnASixPixelMove)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LEXAMORE_SPEECH_OUTPUT"), QStringLiteral("memory"));
    saver.setProcessEnvironment(environment);
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver"), {QStringLiteral("/s")});
    ASSERT_TRUE(saver.waitForStarted(5000));

    // At opacity 200 over the red left half: the white word box with dark
    // blue text, the yellow translation box with dark red text. The margins
    // are looked at left of the text, wherever within 24 pixels of its target
    // a box comes to rest, the text across the middle of the screen.
    const QPoint wordMargin = wordBoxMargin();
    const QPoint transMargin(wordMargin.x(), 890);
    const auto textPixels = [](const QImage &image, int y, QRgb color) {
        int count = 0;
        for (int x = Screen.width() / 2 - 100; x < Screen.width() / 2 + 100; ++x) {
            for (int dy = -20; dy <= 20; ++dy)
                count += near(image.pixel(x, y + dy), color, 30) ? 1 : 0;
        }
        return count;
    };
    QImage shot;
    const bool bothBoxes = waitFor(
        [&] {
            shot = grabScreen();
            return !shot.isNull() && near(shot.pixel(wordMargin), qRgb(255, 200, 200))
                && near(shot.pixel(transMargin), qRgb(255, 200, 0)) && textPixels(shot, 150, qRgb(55, 0, 100)) > 200
                && textPixels(shot, 893, qRgb(155, 0, 0)) > 200;
        },
        10000);
    ASSERT_TRUE(bothBoxes) << "word box " << std::hex << shot.pixel(wordMargin) << ", translation box "
                           << shot.pixel(transMargin);
    EXPECT_EQ(shot.size(), Screen);
    EXPECT_TRUE(near(shot.pixel(100, 540), qRgb(255, 0, 0), 60)) << "the picture's red half";
    EXPECT_TRUE(near(shot.pixel(1820, 540), qRgb(0, 0, 255), 60)) << "the picture's blue half";

    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F8")}));
    EXPECT_TRUE(waitFor([&] { return activeFlag() == "0"; }, 5000)) << "the shown pair is still active";

    // StartPoint is where the pointer stood: the middle of the screen.
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("5"), QStringLiteral("5")}));
    EXPECT_FALSE(saver.waitForFinished(400)) << "a move of 5 pixels closed the saver";
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove_relative"), QStringLiteral("1"), QStringLiteral("0")}));
    ASSERT_TRUE(saver.waitForFinished(5000));
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);

    QFile config(dataFolder + QStringLiteral("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("SayText=1\n"));
    store::TSQLite db(vocabularyPath(), store::TSQLite::OpenMode::ReadOnly);
    // Its one pair was learned in this run: none is active any more.
    EXPECT_EQ(store::readDescriptionValue(db, "showcount"), QStringLiteral("0"));
}

TEST_F(SaverWindowTest, TakesTheFocusBackAndClosesOnSigtermWithTheWriteBacks)
{
    // No speech engine: the speech asked for is off, and so written back.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LEXAMORE_ESPEAK_LIBRARY"), env.root() + QStringLiteral("/none.so"));
    saver.setProcessEnvironment(environment);
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver"), {});
    ASSERT_TRUE(saver.waitForStarted(5000));
    // Shown once its window covers the screen: the red half is under a black screen colour until then.
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage shot = grabScreen();
            return !shot.isNull() && near(shot.pixel(100, 540), qRgb(255, 0, 0), 60);
        },
        10000));
    const QByteArray saverWindow = xdotoolOutput({QStringLiteral("getwindowfocus")});
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QString::number(rootWindow())}));
    EXPECT_TRUE(waitFor([&] { return xdotoolOutput({QStringLiteral("getwindowfocus")}) == saverWindow; }, 3000));

    saver.terminate();
    ASSERT_TRUE(saver.waitForFinished(5000));
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);
    store::TSQLite db(vocabularyPath(), store::TSQLite::OpenMode::ReadOnly);
    EXPECT_EQ(store::readDescriptionValue(db, "showcount"), QStringLiteral("1"));
    QFile config(dataFolder + QStringLiteral("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("SayText=0\n"));
}

TEST_F(SaverWindowTest, TheSetUpsMessageBoxesTakeInputAndTheMessageIsShownAfterThem)
{
    // An install folder without the SQLite library: the store says so when the
    // vocabulary is opened and again when it is read.
    const QString install = env.root() + QStringLiteral("/install/");
    env.writeFile(QStringLiteral("config/lexamore/registry.ini"),
                  "[HKEY_CURRENT_USER\\software\\LexamoreSS]\nDataPath=" + install.toUtf8() + "\n");
    saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    saver.start(builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver"), {});
    ASSERT_TRUE(saver.waitForStarted(5000));

    QByteArray answered;
    for (int box = 0; box < 2; ++box) {
        SCOPED_TRACE(box);
        QByteArray id;
        ASSERT_TRUE(waitFor(
            [&] {
                id = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                    QStringLiteral("Error loading DLL")});
                return !id.isEmpty() && id != answered && xdotoolOutput({QStringLiteral("getwindowfocus")}) == id;
            },
            5000));
        ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        answered = id;
    }
    // The message, in a box over the picture: most of the upper third.
    EXPECT_TRUE(waitFor(
        [&] {
            const QImage shot = grabScreen();
            if (shot.isNull())
                return false;
            int boxPixels = 0;
            for (int y = 60; y < 400; y += 2) {
                for (int x = 0; x < Screen.width() / 2; x += 2)
                    boxPixels += near(shot.pixel(x, y), qRgb(255, 200, 200)) ? 1 : 0;
            }
            return boxPixels > 40000;
        },
        10000));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(saver.waitForFinished(5000));
    EXPECT_EQ(saver.exitCode(), 0);
}

TEST_F(SaverWindowTest, TenThousandPairsWithoutASideAreMarkedAtOnceAndTheWindowComesAtOnce)
{
    // From the start to the window on screen, then on to the first pair and
    // closed again.
    const auto windowAfterMs = [this]() -> qint64 {
        QElapsedTimer timer;
        timer.start();
        startSaver(silentEnvironment());
        QByteArray window;
        const bool found = waitFor(
            [&] {
                window = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--name"), QStringLiteral("^Lexamore Tutor Screen Saver")});
                return !window.isEmpty();
            },
            15000);
        const qint64 elapsed = timer.elapsed();
        // The caption alone, nothing joined to it.
        EXPECT_EQ(windowTitle(window.toUInt()), QStringLiteral("Lexamore Tutor Screen Saver"));
        EXPECT_TRUE(waitFor(wordBoxOnShow, 10000));
        closeWithEscape();
        return found ? elapsed : -1;
    };
    // The start of this machine, now, with the one good pair alone.
    const qint64 ordinary = windowAfterMs();
    ASSERT_GE(ordinary, 0);
    {
        // Around it: empty translations, NULL translations, NULL words.
        store::TSQLite db(vocabularyPath());
        ASSERT_FALSE(db.RunQuery("BEGIN"));
        for (int i = 0; i < 10000; ++i) {
            const QByteArray n = QByteArray::number(i);
            const QByteArray values = i % 3 == 0   ? "'word " + n + "', ''"
                                      : i % 3 == 1 ? "'word " + n + "', NULL"
                                                   : "NULL, 'translation " + n + "'";
            ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES(" + values + ", '1')"));
        }
        ASSERT_FALSE(db.RunQuery("COMMIT"));
    }
    const qint64 crowded = windowAfterMs();
    ASSERT_GE(crowded, 0);
    EXPECT_LT(crowded, ordinary + 1000) << "the window came late: " << crowded << " ms against " << ordinary;

    EXPECT_EQ(column("SELECT Text1 || '/' || Text2 FROM Data WHERE Active=1"), QByteArrayList{"alpha/beta"});
    EXPECT_EQ(column("SELECT count(*) FROM Data WHERE Active=0"), QByteArrayList{"10000"});
    EXPECT_EQ(column("SELECT Value FROM Desc WHERE Name='showcount'"), QByteArrayList{"1"});
}

TEST_F(SaverWindowTest, F8BehindAnotherProgramsTwoSecondLockLands)
{
    startSaver(silentEnvironment());
    ASSERT_TRUE(waitFor(wordBoxOnShow, 10000));
    HelperProcess saving;
    ASSERT_TRUE(saving.startAndWaitFor(QStringLiteral(LOCK_HOLDER),
                                       {vocabularyPath(), QStringLiteral("exclusive"), QStringLiteral("2000")},
                                       "locked"));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("F8")}));
    ASSERT_TRUE(saving.process.waitForFinished(5000));
    EXPECT_TRUE(waitFor([&] { return activeFlag() == "0"; }, 6000)) << "the learned mark was lost";
    closeWithEscape();
    EXPECT_EQ(column("SELECT Value FROM Desc WHERE Name='showcount'"), QByteArrayList{"0"});
}

TEST_F(SaverWindowTest, WaitIntervalZeroMovesOnAndAnEngineWithoutVoicesKeepsSpeechOn)
{
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"),
                  "[main]\nActiveBDList=;\\Test;\nWaitInterval=0\nSayText=7\n");
    // espeak-ng's data without any voice: the engine starts and lists none.
    const QString voiceless = env.root() + QStringLiteral("/voiceless/espeak-ng-data/");
    QDir().mkpath(voiceless);
    for (const char *name : {"phontab", "phonindex", "phondata", "intonations"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ESPEAK_DATA_DIR "/") + QLatin1String(name), voiceless + QLatin1String(name)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), env.root() + QStringLiteral("/voiceless"));
    environment.insert(QStringLiteral("LEXAMORE_SPEECH_OUTPUT"), QStringLiteral("memory"));
    startSaver(environment);

    ASSERT_TRUE(waitFor(wordBoxOnShow, 10000));
    // A stopped timer would keep the pair there for good; the least wait is a second.
    EXPECT_TRUE(waitFor([] { return !wordBoxOnShow(); }, 8000)) << "the first pair never left";
    closeWithEscape();
    QFile config(dataFolder + QStringLiteral("config.ini"));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_TRUE(config.readAll().contains("SayText=1\n"));
}
