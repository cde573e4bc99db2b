/*
 * Runs the built program as a separate process on an X display, drives it with key presses and
 * clicks at fixed window coordinates, and checks its window, its screenshots, the settings files
 * and the programs it starts. The fixture writes a data folder with both settings files and two
 * vocabulary files, and it puts a stub xdg-open first on PATH. It can also build an install folder
 * where stubs stand beside a copy of the program. start() launches the program and focuses its
 * window, and TearDown kills a copy still running. The tests read back the files or the stubs'
 * records of the arguments they were started with.
 */
#include "configurator/tests/StubProgram.h"
#include "configurator/tests/XWindow.h"

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace configurator::test;

namespace {

// Windows are found by this title; the message box has it too, so two windows with this title mean
// a message is showing.
const QString Title = QStringLiteral("Lexamore Tutor Screensaver Configurator");

// Where the pages' own coordinates start in the window's client area: the
// page control's place plus its frame and tab row.
const QPoint PageOrigin(7 + 2, 7 + 26);
// The tabs, as the tab row is laid out in the test's fonts.
const QPoint GeneralTab(39, 19);
const QPoint VocabulariesTab(115, 19);
const QPoint ColorSchemeTab(206, 19);
const QPoint AboutTab(278, 19);


class ConfiguratorWindowTest : public ::testing::Test
{
protected:
    // Day has a section but Night does not, and ActiveBDList names only Basic, so a test can see
    // which values a save keeps and which it fills in.
    void SetUp() override
    {
        store::InitSqliteStore();
        data = env.makeDataFolder();
        env.writeFile(QStringLiteral("data/Lexamore/config.ini"),
                      "[main]\nActiveBDList=;\\Basic;\nWaitInterval=5\nFont1=Verdana\n");
        env.writeFile(QStringLiteral("data/Lexamore/themes.ini"),
                      "[main]\nThemeList=Night;Day;\nCurScheme=Day\nUseSchemeMode=0\n"
                      "[Day]\nAlfa=200\nScreenColor=8421376\nBgColor1=65535\nBgColor2=16777215\nTextColor1=0\n"
                      "TextColor2=128\n");
        store::VocabularyContent content;
        content.description.description = QStringLiteral("Everyday words.");
        content.description.shortDescription = QStringLiteral("The basics");
        content.pairs = {{QStringLiteral("one"), QStringLiteral("eins"), true}};
        QDir().mkpath(data + QStringLiteral("Voc/English"));
        for (const char *name : {"Basic.lxdb", "English/Verbs.lxdb"})
            ASSERT_TRUE(store::writeVocabularyFile(data + QStringLiteral("Voc/") + QLatin1String(name), content));
        stubs = env.root() + QStringLiteral("/stubs/");
        writeStub(stubs + QStringLiteral("xdg-open"));
    }
    void TearDown() override
    {
        // Kills a copy still running, so a failed test does not leave a window behind for the next
        // test.
        for (QProcess *p : {&configurator}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
        // Released after the process is gone, as the pair of InitSqliteStore in SetUp.
        store::ReleaseSqliteStore();
    }

    // An install folder of its own: a copy of the built program beside stubs.
    QString installWithStubs()
    {
        const QString install = env.root() + QStringLiteral("/install/");
        QDir().mkpath(install);
        EXPECT_TRUE(QFile::copy(builtProgramFolder() + QStringLiteral("/Configurator"),
                                install + QStringLiteral("Configurator")));
        QFile::setPermissions(install + QStringLiteral("Configurator"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Stubs with the names of the programs the Configurator starts, so a test can read what
        // each was started with.
        for (const char *name : {"Lexamore_Tutor_Screensaver", "LxBackgroundPanel", "LxVBuilder"})
            writeStub(install + QLatin1String(name));
        return install;
    }

    // Starts the program and waits for its window; the window's client area.
    QRect start(const QString &program = builtProgramFolder() + QStringLiteral("/Configurator"))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The stubs folder comes first on PATH, so the program's calls to xdg-open reach the stub.
        environment.insert(QStringLiteral("PATH"), stubs + QStringLiteral(":") + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("LEXAMORE_SPEECH_OUTPUT"), QStringLiteral("memory"));
        configurator.setProcessEnvironment(environment);
        configurator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        configurator.start(program, {});
        EXPECT_TRUE(configurator.waitForStarted(5000));
        QByteArrayList windows;
        // Polls for up to 15 seconds for a window with the title; if none comes, the client rect
        // is empty, which the callers' checks catch.
        EXPECT_TRUE(waitFor([&] { return !(windows = windowsNamed(Title)).isEmpty(); }, 15000));
        if (windows.isEmpty())
            return {};
        window = windows.first();
        // No window manager gives it the focus, so shortcuts would not reach it.
        xdotool({QStringLiteral("windowfocus"), QString::fromLatin1(window)});
        QThread::msleep(400);   // painted
        return windowGeometry(window.toULongLong());
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile file(data + name);
        // A missing file reads as "<missing>", so it never equals an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void shot(const QRect &client, const QString &name) const
    {
        // Crops a grab of the whole screen to the given rect and saves it in the screenshot
        // folder.
        grabScreen().copy(client).save(
            x11test::screenshotPath(QStringLiteral(LEXAMORE_SCREENSHOT_DIR), name));
    }

    TempEnvironment env;
    QString data;
    QString stubs;
    QProcess configurator;
    QByteArray window;
};

} // namespace

TEST_F(ConfiguratorWindowTest, OpensOnTheVocabulariesPageAndOkWritesBothFiles)
{
    const QRect client = start();
    // The exact client size in which the coordinates in these tests were measured.
    ASSERT_EQ(client.size(), QSize(587, 361));
    shot(client, QStringLiteral("vocabularies.png"));
    // By their tabs: Ctrl+Tab goes no further once a drop-down list has the focus.
    const std::pair<QPoint, const char *> pages[] = {
        {ColorSchemeTab, "colorscheme.png"}, {AboutTab, "about.png"}, {GeneralTab, "general.png"}};
    // Each tab click is followed by a screenshot of that page.
    for (const auto &[tab, name] : pages) {
        click(client.topLeft() + tab);
        shot(client, QString::fromLatin1(name));
    }
    click(client.topLeft() + VocabulariesTab);
    // Return acts as OK from the Vocabularies page: the program saves and exits with 0.
    key(QStringLiteral("Return"));
    ASSERT_TRUE(configurator.waitForFinished(5000));
    EXPECT_EQ(configurator.exitCode(), 0);
    const QByteArray config = fileBytes(QStringLiteral("config.ini"));
    EXPECT_TRUE(config.contains("ActiveBDList=;\\Basic;\n")) << config.constData();
    EXPECT_TRUE(config.contains("WaitInterval=5\n"));
    const QByteArray themes = fileBytes(QStringLiteral("themes.ini"));
    EXPECT_TRUE(themes.contains("ThemeList=Night;Day;\n")) << themes.constData();
    // Night had no section in the file, yet it is written with Alfa=140.
    EXPECT_TRUE(themes.contains("[Night]\nAlfa=140\n"));
}

TEST_F(ConfiguratorWindowTest, CancelAndEscapeChangeNothing)
{
    const QByteArray config = fileBytes(QStringLiteral("config.ini"));
    const QByteArray themes = fileBytes(QStringLiteral("themes.ini"));
    // Three ways to close, each on a fresh start; each must leave both files byte for byte as they
    // were.
    for (const char *how : {"Escape", "Cancel", "Escape on the General page"}) {
        SCOPED_TRACE(how);
        const QRect client = start();
        // A change that a save would write.
        key(QStringLiteral("Down"));
        // Down and this click at a fixed point of the page shown first make the change.
        click(client.topLeft() + PageOrigin + QPoint(10, 22 + 8 + 18));
        if (QByteArray(how) == "Cancel") {
            // The centre of the Cancel button.
            click(client.topLeft() + QPoint(507 + 37, 334 + 11));
        } else {
            if (QByteArray(how) != "Escape")
                key(QStringLiteral("ctrl+shift+Tab"));
            key(QStringLiteral("Escape"));
        }
        ASSERT_TRUE(configurator.waitForFinished(5000));
        EXPECT_EQ(fileBytes(QStringLiteral("config.ini")), config);
        EXPECT_EQ(fileBytes(QStringLiteral("themes.ini")), themes);
    }
}

TEST_F(ConfiguratorWindowTest, ASecondCopyEndsAtOnceAndTheSaversConfigureModeOpensIt)
{
    start();
    QElapsedTimer timer;
    timer.start();
    // The second copy finds the first running and ends with 0 in under 3 seconds, without a window
    // of its own.
    const ProcessResult second = runProcess(builtProgramFolder() + QStringLiteral("/Configurator"), {}, 10000);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(windowsNamed(Title).size(), 1);
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(configurator.waitForFinished(5000));

    // The saver's /c starts the Configurator of its install folder (DataPath).
    env.writeFile(QStringLiteral("config/lexamore/registry.ini"),
                  "[HKEY_CURRENT_USER\\software\\LexamoreSS]\nDataPath=" + builtProgramFolder().toUtf8() + "/\n");
    // The saver reads DataPath from registry.ini and starts the Configurator found there, here the
    // built one; this copy is not the fixture's process, so the test closes it itself.
    const ProcessResult saver =
        runProcess(builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver"), {QStringLiteral("/c")}, 10000);
    EXPECT_EQ(saver.exitCode, 0);
    QByteArrayList windows;
    ASSERT_TRUE(waitFor([&] { return !(windows = windowsNamed(Title)).isEmpty(); }, 15000));
    xdotool({QStringLiteral("windowfocus"), QString::fromLatin1(windows.first())});
    key(QStringLiteral("Escape"));
    EXPECT_TRUE(waitFor([&] { return windowsNamed(Title).isEmpty(); }, 5000));
}

TEST_F(ConfiguratorWindowTest, ButtonsStartTheirProgramsWithOneArgumentAndOpenLinksThroughTheDesktop)
{
    const QString install = installWithStubs();
    env.writeFile(QStringLiteral("install/links.ini"), "[links]\nHomePage=https://example.org/\n");
    // A name holding quotes, a dollar sign and parentheses; the builder must get it as one
    // argument, and the working directory is the root, so a command run from the name would leave
    // a file there.
    const QString odd = data + QStringLiteral("Voc/My Words/It's \"odd\" $(touch pwned).lxdb");
    QDir().mkpath(data + QStringLiteral("Voc/My Words"));
    ASSERT_TRUE(store::writeVocabularyFile(odd, store::VocabularyContent()));
    configurator.setWorkingDirectory(env.root());
    const QRect client = start(install + QStringLiteral("Configurator"));
    const QPoint page = client.topLeft() + PageOrigin;

    // From the root: the folder "My Words" comes first; open it, take its vocabulary.
    key(QStringLiteral("Down"));
    key(QStringLiteral("Right"));
    key(QStringLiteral("Down"));
    // Alt+V starts the builder on the vocabulary now selected.
    key(QStringLiteral("alt+v"));
    // The stub's record: a start line, the number of arguments, then each argument in brackets.
    EXPECT_EQ(stubStarts(install + QStringLiteral("LxVBuilder")), QStringLiteral("start\n1\n[%1]\n").arg(odd));
    EXPECT_FALSE(QFile::exists(env.root() + QStringLiteral("/pwned")));

    click(client.topLeft() + QPoint(349 + 37, 334 + 11));   // Preview
    // Preview starts the saver with /s as its only argument.
    EXPECT_EQ(stubStarts(install + QStringLiteral("Lexamore_Tutor_Screensaver")), QStringLiteral("start\n1\n[/s]\n"));
    EXPECT_TRUE(fileBytes(QStringLiteral("themes.ini")).contains("[Night]"))
        << "the settings are saved before the preview starts";
    click(client.topLeft() + QPoint(86 + 49, 334 + 11));    // Run BPanel
    // Run BPanel starts the panel with no arguments.
    EXPECT_EQ(stubStarts(install + QStringLiteral("LxBackgroundPanel")), QStringLiteral("start\n0\n"));

    const QString opener = stubs + QStringLiteral("xdg-open");
    // F1 opens the help page of the install folder through xdg-open.
    key(QStringLiteral("F1"));
    click(page + QPoint(130 + 50, 268 + 11));   // Open Folder
    click(page + QPoint(176 + 15, 8 + 6));      // Get more...
    click(client.topLeft() + AboutTab);
    for (int y : {140, 172, 204})
        click(page + QPoint(351 + 30, y + 8));
    // Six openings, each a process of its own that may land late.
    waitFor([&] { return stubStarts(opener, 0).count(QStringLiteral("start\n")) >= 6; }, 5000);
    // The openings come in click order: help, the vocabulary folder, the Get more link, then the
    // three About links, all built from HomePage in links.ini.
    EXPECT_EQ(stubStarts(opener).toStdString(),
              QStringLiteral("start\n1\n[file://%1help/configurator.html]\n"
                             "start\n1\n[%2Voc/]\n"
                             "start\n1\n[https://example.org/vocabularies.php?s=getmore]\n"
                             "start\n1\n[https://example.org/rus/?s=chp]\n"
                             "start\n1\n[https://example.org/rus/feedback.php?s=cf]\n"
                             "start\n1\n[https://example.org/?s=sub]\n")
                  .arg(install, data)
                  .toStdString());
}

TEST_F(ConfiguratorWindowTest, AFailedSaveShowsItsMessageAndStartsNothing)
{
    const QString install = installWithStubs();
    // A folder in place of themes.ini makes every save fail at that file.
    QFile::remove(data + QStringLiteral("themes.ini"));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("themes.ini")));
    const QRect client = start(install + QStringLiteral("Configurator"));
    // Preview, then Run BPanel: each saves first, so each shows the message and starts nothing.
    for (const QPoint &button : {QPoint(349 + 37, 334 + 11), QPoint(86 + 49, 334 + 11)}) {
        click(client.topLeft() + button);
        // The message box has the program's caption too.
        ASSERT_TRUE(waitFor([] { return windowsNamed(Title).size() == 2; }, 5000));
        shot(QRect(QPoint(0, 0), QSize(1920, 1080)), QStringLiteral("save-failed.png"));
        key(QStringLiteral("Return"));
        ASSERT_TRUE(waitFor([] { return windowsNamed(Title).size() == 1; }, 5000));
    }
    // No start is recorded for either program.
    EXPECT_EQ(stubStarts(install + QStringLiteral("Lexamore_Tutor_Screensaver"), 300), QString());
    EXPECT_EQ(stubStarts(install + QStringLiteral("LxBackgroundPanel"), 0), QString());
    EXPECT_EQ(configurator.state(), QProcess::Running) << "the window stays open";
}

// Both settings files in turn a FIFO, a socket, a folder, a device: each reads
// as missing, so the window comes, and the program still ends on SIGTERM.
TEST_F(ConfiguratorWindowTest, SettingsFilesThatAreNoFilesReadAsMissingAndHoldNothingBack)
{
    // Each kind replaces both files before one start; remove takes away the files left by earlier
    // kinds, and rmdir a folder.
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        for (const char *name : {"config.ini", "themes.ini"}) {
            const QString path = data + QLatin1String(name);
            ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
            ASSERT_TRUE(unusual::make(path, row.kind));
        }
        ASSERT_FALSE(start().isEmpty());
        configurator.terminate();
        ASSERT_TRUE(configurator.waitForFinished(5000));
        // Nothing replaced the unusual config.ini with a regular file.
        EXPECT_FALSE(QFileInfo(data + QStringLiteral("config.ini")).isFile());
    }
}

// Settings files over the bound (sparse, so cheap to make) are left alone:
// the window comes at once on the defaults, OK says the file cannot be
// written and why, the window stays, and no file is replaced.
TEST_F(ConfiguratorWindowTest, SettingsFilesOverTheBoundAreLeftAloneAndOkSaysWhy)
{
    const QString install = installWithStubs();
    const QStringList huge{data + QStringLiteral("config.ini"), data + QStringLiteral("themes.ini"),
                           install + QStringLiteral("links.ini")};
    // 2 GiB each, which resize makes sparse, so no data is stored on disk.
    constexpr qint64 Size = qint64(2) << 30;
    for (const QString &path : huge) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(Size));
    }
    QElapsedTimer timer;
    timer.start();
    const QRect client = start(install + QStringLiteral("Configurator"));
    ASSERT_FALSE(client.isEmpty());
    // The program must not stall on the huge files: the window comes within 10 seconds.
    EXPECT_LT(timer.elapsed(), 10000);
    click(client.topLeft() + QPoint(349 + 37, 334 + 11));   // OK
    ASSERT_TRUE(waitFor([] { return windowsNamed(Title).size() == 2; }, 5000)) << "no message";
    shot(QRect(QPoint(0, 0), QSize(1920, 1080)), QStringLiteral("save-over-the-bound.png"));
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([] { return windowsNamed(Title).size() == 1; }, 5000));
    EXPECT_EQ(configurator.state(), QProcess::Running) << "the window stays open";
    configurator.terminate();
    ASSERT_TRUE(configurator.waitForFinished(5000));
    for (const QString &path : huge) {
        struct stat status;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_size, Size) << path.toStdString();
        // Zero blocks show that no data was ever written to the file.
        EXPECT_EQ(status.st_blocks, 0) << path.toStdString() << " was written";
    }
}

// A scheme name far wider than the screen: its drop-down opens within the screen.
TEST_F(ConfiguratorWindowTest, TheSchemeDropDownOfAVeryLongNameStaysOnTheScreen)
{
    // Over 400 characters, far wider than the screen.
    const QByteArray longName = "Evening " + QByteArray(400, 'w') + " end";
    env.writeFile(QStringLiteral("data/Lexamore/themes.ini"),
                  "[main]\nThemeList=Night;" + longName + ";\nCurScheme=Night\n[Night]\nAlfa=200\n");
    const QRect client = start();
    const QPoint page = client.topLeft() + PageOrigin;
    key(QStringLiteral("ctrl+Tab"));                  // Color Scheme
    click(page + QPoint(222 + 85, 14 + 10));          // the scheme drop-down
    QList<QRect> popups;
    waitFor(
        [&] {
            popups.clear();
            const QByteArray found =
                x11test::xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(configurator.processId())});
            // Every visible window of the process other than the main one counts as the drop-down.
            for (const QByteArray &id : found.split('\n')) {
                if (id.toULongLong() != 0 && id != window)
                    popups.append(windowGeometry(id.toULongLong()));
            }
            return !popups.isEmpty();
        },
        5000);
    QThread::msleep(300);
    grabScreen().save(x11test::screenshotPath(QStringLiteral(LEXAMORE_SCREENSHOT_DIR),
                                              QStringLiteral("scheme-drop-down.png")));
    // Asserted only after the screenshot, so a failure still leaves a picture.
    ASSERT_FALSE(popups.isEmpty()) << "no drop-down";
    const QRect screen(QPoint(0, 0), grabScreen().size());
    for (const QRect &popup : popups)
        EXPECT_TRUE(screen.contains(popup)) << popup.x() << ',' << popup.y() << ' ' << popup.width() << 'x'
                                            << popup.height();
    key(QStringLiteral("Escape"));
}

TEST_F(ConfiguratorWindowTest, TheColourDialogsChoiceShowsInThePreviewAndIsSaved)
{
    const QRect client = start();
    const QPoint page = client.topLeft() + PageOrigin;
    key(QStringLiteral("ctrl+Tab"));   // Color Scheme
    key(QStringLiteral("alt+s"));      // Screen color
    QByteArrayList dialogs;
    ASSERT_TRUE(waitFor([&] { return !(dialogs = windowsNamed(QStringLiteral("Select Color"))).isEmpty(); }, 5000));
    QThread::msleep(300);
    // Types the colour into the dialog's HTML field and confirms.
    key(QStringLiteral("alt+h"));      // the HTML field
    key(QStringLiteral("ctrl+a"));
    xdotool({QStringLiteral("type"), QStringLiteral("#ff0000")});
    key(QStringLiteral("Return"));
    ASSERT_TRUE(waitFor([&] { return windowsNamed(QStringLiteral("Select Color")).isEmpty(); }, 5000));
    QThread::msleep(300);
    shot(client, QStringLiteral("colour-chosen.png"));
    // The screen preview's corner, beside the two boxes.
    const QImage screen = grabScreen();
    // The alpha byte is masked off before the pixel is compared with red.
    const QRgb corner = screen.pixel(page + QPoint(7 + 190, 7 + 100));
    EXPECT_EQ(corner & 0xffffff, 0xff0000u) << std::hex << corner;

    click(client.topLeft() + QPoint(428 + 37, 334 + 11));   // OK
    ASSERT_TRUE(configurator.waitForFinished(5000));
    const QByteArray themes = fileBytes(QStringLiteral("themes.ini"));
    // Red is written as 255, the Windows value the conversion tests give for QColor(255, 0, 0),
    // and Day's Alfa stays 200.
    EXPECT_TRUE(themes.contains("[Day]\nAlfa=200\nScreenColor=255\n")) << themes.constData();
}
