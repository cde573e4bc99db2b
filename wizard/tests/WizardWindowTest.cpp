/*
 * Drives the built wizard program under X as a black box. Each test copies LxWizard into a
 * temporary install folder beside two shell stubs that log their starts, and fills the data folder
 * with ini and vocabulary files. It then presses keys and clicks, and checks the screen pixels,
 * the values stored in the ini files and which stubs ran. Pages advance only by Return, and next()
 * knows the page changed because the window's pixels differ before and after. TearDown kills a
 * wizard that is still running and every stub that logged a start, so no process outlives a test.
 */
#include "wizard/tests/WizardX11.h"

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <utime.h>

using namespace wizardtest;

namespace {

// One wizard process per test: SetUp must run before start(), and window stays 0 until start()
// finds the titled window.
class WizardWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ends in a slash, so program names are appended to it directly.
        install = env.root() + QStringLiteral("/Lexamore Tutor/lib/lexamore/");
        dataFolder = env.makeDataFolder();
        log = env.root() + QStringLiteral("/starts.log");
        copyBuiltProgram(QStringLiteral("LxWizard"), install);
        // Both stubs write to the same log, so stubStarts can report which of them started and in
        // what order.
        writeStub(install + QStringLiteral("Configurator"), log);
        writeStub(install + QStringLiteral("LxBackgroundPanel"), log);
    }
    void TearDown() override
    {
        // Only a wizard that is still running is killed; waitForFinished then reaps it.
        if (wizard.state() != QProcess::NotRunning) {
            wizard.kill();
            wizard.waitForFinished(5000);
        }
        // With nothing expected and no wait, this only kills every stub that logged a start, even
        // when an assertion ended the test early.
        stubStarts(log, 0, 0);
    }

    quint64 start()
    {
        // Copied at each start, so a variable set with qputenv just before start() reaches the
        // wizard, which the speech test relies on.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LEXAMORE_SPEECH_OUTPUT"), QStringLiteral("memory"));
        wizard.setProcessEnvironment(environment);
        // The wizard's own output appears in the test's output.
        wizard.setProcessChannelMode(QProcess::ForwardedChannels);
        wizard.start(install + QStringLiteral("LxWizard"), {});
        // A failed start returns 0, the same as no window, so callers only assert non-zero.
        if (!wizard.waitForStarted(5000))
            return 0;
        window = waitForWindow(QLatin1String(WizardTitle));
        return window;
    }

    // Next, and the page that follows has been painted over the last one.
    bool next(const QString &shotName)
    {
        // Only the window's area is compared, so changes elsewhere on the screen do not count as a
        // new page.
        const QImage before = grabScreen().copy(windowGeometry(window));
        if (!keys(window, {QStringLiteral("Return")}))
            return false;
        // Any pixel difference within 5 s counts; the 150 ms pause then lets the new page finish
        // painting before the shot is saved.
        const bool changed = waitFor([&] { return grabScreen().copy(windowGeometry(window)) != before; }, 5000);
        QThread::msleep(150);
        saveWindowShot(window, shotName);
        // The shot is saved even when nothing changed, and the result still reports the failure.
        return changed;
    }

    // Answers the Cancel question with Return (Yes) or Escape (No).
    bool answerCancel(const QString &key)
    {
        // Escape raises the cancel question; its box is the only window titled exactly LxWizard.
        if (!keys(window, {QStringLiteral("Escape")}))
            return false;
        const quint64 box = waitForWindow(QStringLiteral("^LxWizard$"), 5000);
        return box != 0 && keys(box, {key});
    }

    QString stored(const QString &file, const QString &key) const
    {
        return platform::IniFile(dataFolder + file).readString(QStringLiteral("main"), key, QStringLiteral("<none>"));
    }

    TempEnvironment env;
    QString install;
    QString dataFolder;
    QString log;
    QProcess wizard;
    // An X window number; 0 means no window.
    quint64 window = 0;
};

} // namespace

TEST_F(WizardWindow, WalksEveryPageWritesThePictureFolderAndFinishStartsBothOnce)
{
    // A stored folder of 300 characters, in a file dated long ago, so that the
    // write on Next shows.
    const QString longFolder = env.root() + u'/' + QString(300 - env.root().size() - 1, u'p');
    env.writeFile(QStringLiteral("data/Lexamore/themes.ini"), "[main]\nPathToPic=" + longFolder.toUtf8() + "\n");
    const QString themes = dataFolder + QStringLiteral("themes.ini");
    // Access and modification times are set to 1000000000 seconds after the epoch, so any later
    // write moves the time forward.
    const utimbuf old{1000000000, 1000000000};
    ::utime(QFile::encodeName(themes).constData(), &old);
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\nActiveBDList=;\\Basic;\n");
    env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");

    ASSERT_NE(start(), 0u) << "no wizard window";
    QThread::msleep(300);
    saveWindowShot(window, QStringLiteral("page1-welcome"));
    ASSERT_TRUE(next(QStringLiteral("page2-overview")));
    ASSERT_TRUE(next(QStringLiteral("page3-pictures")));
    // Showing the pictures page must not write the file; only leaving it with Next may.
    EXPECT_EQ(QFileInfo(themes).lastModified().toSecsSinceEpoch(), 1000000000) << "written before Next";
    ASSERT_TRUE(next(QStringLiteral("page4-panel")));
    EXPECT_GT(QFileInfo(themes).lastModified().toSecsSinceEpoch(), 1000000000) << "Next wrote nothing";
    // The whole 300-character value is read back unchanged.
    EXPECT_EQ(stored(QStringLiteral("themes.ini"), QStringLiteral("PathToPic")), longFolder);
    ASSERT_TRUE(next(QStringLiteral("page5-speech")));
    ASSERT_TRUE(next(QStringLiteral("page6-vocabularies")));
    ASSERT_TRUE(next(QStringLiteral("page7-finish")));
    // No stub may start before Finish; this call also clears any that did.
    EXPECT_TRUE(stubStarts(log, 0, 0).isEmpty());

    ASSERT_TRUE(keys(window, {QStringLiteral("Return")}));   // Finish, both ticked
    ASSERT_TRUE(wizard.waitForFinished(5000));
    EXPECT_EQ(wizard.exitCode(), 0);
    // Waits up to 5 s for both lines, ordered by process number.
    EXPECT_EQ(stubStarts(log, 2, 5000), (QStringList{QStringLiteral("Configurator"), QStringLiteral("LxBackgroundPanel")}));
}

TEST_F(WizardWindow, FinishWithNeitherBoxStartsNothing)
{
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\nActiveBDList=;\\Basic;\n");
    env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");
    ASSERT_NE(start(), 0u);
    // Six presses of Next go from the welcome page to page 7.
    for (int page = 2; page <= 7; ++page)
        ASSERT_TRUE(next(QStringLiteral("finish-none-%1").arg(page)));
    // The first box has the focus when the page shows.
    ASSERT_TRUE(keys(window, {QStringLiteral("space"), QStringLiteral("Tab"), QStringLiteral("space")}));
    QThread::msleep(200);
    saveWindowShot(window, QStringLiteral("finish-none-unticked"));
    ASSERT_TRUE(keys(window, {QStringLiteral("Return")}));
    ASSERT_TRUE(wizard.waitForFinished(5000));
    // Waits 1.5 s for a first line and expects none.
    EXPECT_EQ(stubStarts(log, 1, 1500), QStringList());
}

TEST_F(WizardWindow, CancelStartsBothOnlyWhenConfirmed)
{
    ASSERT_NE(start(), 0u);
    ASSERT_TRUE(next(QStringLiteral("cancel-page2")));

    ASSERT_TRUE(answerCancel(QStringLiteral("Escape")));   // No
    // After No, the process must still be running 800 ms later and its window must still be
    // showing.
    EXPECT_FALSE(wizard.waitForFinished(800));
    EXPECT_NE(waitForWindow(QLatin1String(WizardTitle), 1000), 0u);
    EXPECT_EQ(stubStarts(log, 1, 500), QStringList());

    ASSERT_TRUE(answerCancel(QStringLiteral("Return")));   // Yes
    ASSERT_TRUE(wizard.waitForFinished(5000));
    // A confirmed Cancel starts both programs, just as Finish with both boxes ticked does.
    EXPECT_EQ(stubStarts(log, 2, 5000), (QStringList{QStringLiteral("Configurator"), QStringLiteral("LxBackgroundPanel")}));
    EXPECT_FALSE(QFile::exists(dataFolder + QStringLiteral("themes.ini"))) << "Cancel wrote a setting";
}

namespace {

// Turns the states into digits in screen order; states 2, 0, 1 become "201".
std::string statesOf(const QList<CheckPictureSeen> &boxes)
{
    std::string states;
    for (const CheckPictureSeen &box : boxes)
        states += char('0' + box.state);
    return states;
}

} // namespace

TEST_F(WizardWindow, VocabularyTreeTicksByItsPicturesAndNextWritesTheList)
{
    // English holds two files and a nested folder with a third; Other sits at the top level.
    for (const char *file : {"English/A.lxdb", "English/B.lxdb", "English/Deep/C.lxdb", "Other.lxdb"})
        env.writeFile(QStringLiteral("data/Lexamore/Voc/") + QLatin1String(file), "");
    // Only Other is active at the start.
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\nActiveBDList=;\\Other;\n");
    ASSERT_NE(start(), 0u);
    for (int page = 2; page <= 6; ++page)
        ASSERT_TRUE(next(QStringLiteral("tree-page%1").arg(page)));

    const QRect frame = windowGeometry(window);
    const auto boxes = [&] { return findCheckPictures(grabScreen().copy(frame)); };
    // All Vocabularies, English (closed), Other.
    QList<CheckPictureSeen> seen = boxes();
    // Root light grey because only part of the tree is ticked, English empty, Other black.
    ASSERT_EQ(statesOf(seen), "201");
    // Maps a box centre in the window to a screen point; dx moves right onto the row's label.
    const auto onScreen = [&](const CheckPictureSeen &box, int dx = 0) { return frame.topLeft() + box.centre + QPoint(dx, 0); };
    const auto settle = [&](const std::string &expected) {
        return waitFor([&] { return statesOf(boxes()) == expected; }, 3000);
    };

    // The label only selects: its row takes the selection colour.
    const QPoint label = onScreen(seen[1], 40);
    // Samples a pixel 100 px right of the box centre, inside the label's row.
    const QRgb before = grabScreen().pixel(label + QPoint(60, 0));
    ASSERT_TRUE(clickAt(label));
    EXPECT_TRUE(waitFor([&] { return grabScreen().pixel(label + QPoint(60, 0)) != before; }, 3000)) << "not selected";
    EXPECT_TRUE(settle("201"));

    ASSERT_TRUE(clickAt(onScreen(seen[1])));
    EXPECT_TRUE(settle("111")) << "the folder and, all children ticked, the root";
    saveWindowShot(window, QStringLiteral("tree-folder-ticked"));
    // Unticking Other leaves the root partly ticked, English ticked and Other empty.
    ASSERT_TRUE(clickAt(onScreen(seen[2])));
    EXPECT_TRUE(settle("210"));
    ASSERT_TRUE(clickAt(onScreen(seen[1])));
    ASSERT_TRUE(settle("000"));

    // Next with nothing ticked: the warning, and the page stays.
    ASSERT_TRUE(keys(window, {QStringLiteral("Return")}));
    const quint64 box = waitForWindow(QStringLiteral("^LxWizard$"), 5000);
    ASSERT_NE(box, 0u) << "no warning";
    saveWindowShot(box, QStringLiteral("tree-nothing-ticked"));
    ASSERT_TRUE(keys(box, {QStringLiteral("Return")}));
    // Waits until the warning box has gone.
    EXPECT_TRUE(waitFor([&] { return waitForWindow(QStringLiteral("^LxWizard$"), 100) == 0; }, 3000));
    // The refused Next left the stored list as it was.
    EXPECT_EQ(stored(QStringLiteral("config.ini"), QStringLiteral("ActiveBDList")), QStringLiteral(";\\Other;"));
    EXPECT_TRUE(settle("000")) << "the vocabulary page stays";

    ASSERT_TRUE(clickAt(onScreen(seen[1])));
    ASSERT_TRUE(settle("210"));
    ASSERT_TRUE(next(QStringLiteral("tree-next")));
    // Each entry is a backslash path without extension, with a semicolon before and after; the
    // nested C comes before A and B.
    EXPECT_EQ(stored(QStringLiteral("config.ini"), QStringLiteral("ActiveBDList")),
              QStringLiteral(";\\English\\Deep\\C;\\English\\A;\\English\\B;"));
}

TEST_F(WizardWindow, SpeechPageListsTheRealVoicesOrSaysNoneWereFound)
{
    // The whole name in other capitals.
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"),
                  "[main]\nSayText=1\nCurVoice=english (great britain)\nActiveBDList=;\\Basic;\n");
    env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");
    ASSERT_NE(start(), 0u);
    for (int page = 2; page <= 5; ++page)
        ASSERT_TRUE(next(QStringLiteral("speech-found-%1").arg(page)));
    ASSERT_TRUE(next(QStringLiteral("speech-found-next")));
    // Check pictures on the screen show that the vocabulary page followed the speech page.
    EXPECT_FALSE(findCheckPictures(grabScreen().copy(windowGeometry(window))).isEmpty()) << "Return did not go on";
    EXPECT_EQ(stored(QStringLiteral("config.ini"), QStringLiteral("CurVoice")), QStringLiteral("English (Great Britain)"));
    EXPECT_EQ(stored(QStringLiteral("config.ini"), QStringLiteral("SayText")), QStringLiteral("1"));
    // Stopped so the wizard can be started again with another configuration.
    wizard.kill();
    wizard.waitForFinished(5000);

    // Without the engine's library: the none-found state, the runtime link in
    // link blue right of the voice links, CurVoice left as stored.
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"),
                  "[main]\nSayText=1\nCurVoice=Kept Voice\nActiveBDList=;\\Basic;\n");
    // Points at a file that does not exist, and is unset once start() has copied the environment,
    // so later starts are unaffected.
    qputenv("LEXAMORE_ESPEAK_LIBRARY", (env.root() + QStringLiteral("/no/libespeak-ng.so.1")).toUtf8());
    const quint64 second = start();
    qunsetenv("LEXAMORE_ESPEAK_LIBRARY");
    ASSERT_NE(second, 0u);
    for (int page = 2; page <= 5; ++page)
        ASSERT_TRUE(next(QStringLiteral("speech-missing-%1").arg(page)));
    const QImage shot = saveWindowShot(window, QStringLiteral("speech-missing"));
    int linkBlue = 0;
    // Counts strongly blue pixels with little red and green in the right two thirds of the shot.
    for (int y = 0; y < shot.height(); ++y)
        for (int x = shot.width() / 3; x < shot.width(); ++x)
            linkBlue += qRed(shot.pixel(x, y)) < 90 && qGreen(shot.pixel(x, y)) < 90 && qBlue(shot.pixel(x, y)) > 180 ? 1 : 0;
    EXPECT_GT(linkBlue, 20) << "no runtime link";
    ASSERT_TRUE(next(QStringLiteral("speech-missing-next")));
    EXPECT_FALSE(findCheckPictures(grabScreen().copy(windowGeometry(window))).isEmpty()) << "Return did not go on";
    EXPECT_EQ(stored(QStringLiteral("config.ini"), QStringLiteral("CurVoice")), QStringLiteral("Kept Voice"));
    EXPECT_EQ(stored(QStringLiteral("config.ini"), QStringLiteral("SayText")), QStringLiteral("1"));
}

// Started from the menu before any set-up: a box says what to run, and the
// wizard shows no page that could not be written.
TEST_F(WizardWindow, BeforeTheSetUpItSaysToRunTheSetUpInsteadOfShowingPages)
{
    ASSERT_TRUE(QDir(dataFolder).removeRecursively());
    // start() is not used here, so stderr stays separate and can be read after the program exits.
    wizard.setProcessChannelMode(QProcess::SeparateChannels);
    wizard.start(install + QStringLiteral("LxWizard"), {});
    ASSERT_TRUE(wizard.waitForStarted(5000));
    // The message box is expected, while the titled page window must not appear within 300 ms.
    const quint64 box = waitForWindow(QStringLiteral("^LxWizard$"), 10000);
    ASSERT_NE(box, 0u) << "no message";
    saveWindowShot(box, QStringLiteral("not-set-up"));
    EXPECT_EQ(waitForWindow(QLatin1String(WizardTitle), 300), 0u) << "the pages came";
    ASSERT_TRUE(keys(box, {QStringLiteral("Return")}));
    ASSERT_TRUE(wizard.waitForFinished(5000));
    // Exit code 1 after the message is dismissed.
    EXPECT_EQ(wizard.exitCode(), 1);
    const QByteArray said = wizard.readAllStandardError();
    EXPECT_TRUE(said.contains("Lexamore Tutor is not set up for you yet: there is no data folder "
                              + dataFolder.toUtf8() + ". Run " + install.toUtf8() + "lexamore-setup once"))
        << said.constData();
    // The wizard did not create the data folder it lacked.
    EXPECT_FALSE(QFileInfo::exists(dataFolder));
}
