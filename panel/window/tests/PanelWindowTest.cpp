/*
 * Drives the panel window through its commands, keys and exit path against a temporary data
 * folder, and checks what reaches the screen, the vocabulary files, config.ini and the autostart
 * entry. The fixture writes two vocabularies and a config naming three, one of them with no file.
 * It replaces the message box with a recorder, and makePanel builds each panel with a scripted
 * random source and a colour picker whose answer the test sets. Each test builds a panel, issues
 * commands, then reads the files back, usually after OnAppExit, because some settings reach the
 * disk only there.
 */
#include "panel/vocabulary/tests/VocabularyFixture.h"
#include "panel/window/CAboutDlg.h"
#include "panel/window/CPanelDlg.h"
#include "panel/window/PanelSettings.h"
#include "platform/Launch.h"
#include "platform/LockWait.h"
#include "platform/MessageBox.h"
#include "tests/support/PlainTextCheck.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace panel;
using namespace panel::test;

namespace {

// Shared fixture: every test starts from the same data folder and config, and every message box
// request is captured in messages rather than shown.
class PanelWindowTest : public ::testing::Test
{
protected:
    // The order matters: the data folder must exist before the vocabularies and config are written
    // into it, and the handler is swapped last so TearDown can restore exactly what was there.
    void SetUp() override
    {
        dataFolder = env.makeDataFolder();
        writeVocabulary(dataFolder + QStringLiteral("Voc/Basic.lxdb"), {{"one", "eins"}, {"two", "zwei"}});
        QDir().mkpath(dataFolder + QStringLiteral("Voc/English"));
        writeVocabulary(dataFolder + QStringLiteral("Voc/English/Verbs.lxdb"), {{"go", "gehen"}});
        // ActiveBDList names three vocabularies in order: index 0 is Basic, 1 is English\Verbs and
        // 2 is Gone, which has no file, so selecting index 2 is the failing switch.
        writeConfig("[main]\nActiveBDList=;\\Basic;\\English\\Verbs;\\Gone;\n");
        // Each request is recorded and answered Ok at once, so no test blocks on a dialog and
        // tests can count and read the messages the panel raised.
        previous = platform::setMessageBoxHandler([this](const platform::MessageRequest &r) {
            messages.push_back(r);
            return platform::MessageAnswer::Ok;
        });
    }
    // Restores the handler saved in SetUp so later tests do not record into a destroyed fixture.
    void TearDown() override { platform::setMessageBoxHandler(previous); }

    // Replaces the whole config.ini, because the file is opened with Truncate, so each call sets
    // the complete starting configuration.
    void writeConfig(const QByteArray &text)
    {
        QFile file(dataFolder + QStringLiteral("config.ini"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
    }
    QByteArray config() const
    {
        QFile file(dataFolder + QStringLiteral("config.ini"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    // Builds a panel the way the application does and runs OnInitDialog before returning, so the
    // config, the autostart entry and a vocabulary are already read when the test starts.
    std::unique_ptr<CPanelDlg> makePanel()
    {
        CPanelDlg::Environment e;
        e.installFolder = env.root() + QStringLiteral("/install/");
        e.dataFolder = dataFolder;
        e.programPath = env.root() + QStringLiteral("/install/LxBackgroundPanel");
        e.random = &random;
        // A test sets pickedColor before a colour command; an empty optional stands for a
        // cancelled colour dialog.
        e.pickColor = [this](const QColor &) { return pickedColor; };
        auto panel = std::make_unique<CPanelDlg>(std::move(e));
        panel->OnInitDialog();
        return panel;
    }

    TempEnvironment env;
    QString dataFolder;
    // Values pushed before makePanel decide which active vocabulary the panel opens; pushing 0
    // opens Basic.
    ScriptedRandom random;
    std::optional<QColor> pickedColor;
    std::vector<platform::MessageRequest> messages;
    platform::MessageBoxHandler previous;
};

// With no config there is no active list, so the panel starts on its defaults and the vocabulary
// failure texts.
TEST_F(PanelWindowTest, StartsWithoutConfigAtTheDefaultsAndTheFailureTexts)
{
    QFile::remove(dataFolder + QStringLiteral("config.ini"));
    auto panel = makePanel();
    // The default place, 530, 50, ends beyond the tests' screen and is brought within it.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 800, 800));
    // Worked case: x 530 plus width 300 ends at 830, past the 800-wide screen, so x becomes 800 -
    // 300 = 500 while y stays at 50.
    const QRect placed(500, 50, 300, 80);
    EXPECT_EQ(panel->geometry(), placed);
    EXPECT_EQ(panel->interval(), 3000);
    EXPECT_TRUE(panel->vocabulary().failed());
    EXPECT_EQ(panel->vocabulary().word(), QLatin1String("Cannot open the vocabulary"));
    EXPECT_EQ(panel->picture().pixel(5, 5), qRgb(0x80, 0x00, 0xff));
    EXPECT_FALSE(panel->menuInputs().hasActiveRows);

    // The saved rectangle is the one actually placed, not the default the panel started from.
    panel->OnAppExit();
    const PanelSettings saved = readPanelSettings(dataFolder + QStringLiteral("config.ini"));
    EXPECT_EQ(saved.normalRect, placed);
    EXPECT_EQ(saved.waitInterval, 3000);
}

// The count of the open vocabulary must be written before the next one opens, and a switch to a
// missing file must leave the panel with nothing open.
TEST_F(PanelWindowTest, SwitchWritesTheCountFirstAndAFailedSwitchShowsTheFailureTexts)
{
    random.push(0);   // Basic
    auto panel = makePanel();
    ASSERT_FALSE(panel->vocabulary().failed());
    EXPECT_EQ(panel->openVocabulary(), 0);
    // Marking "one" learned leaves one active row of the two in Basic.
    panel->OnCommand(command::Learned);
    EXPECT_EQ(countActive(dataFolder + QStringLiteral("Voc/Basic.lxdb")), 1);

    // Switching away from Basic writes its count before English\Verbs opens; the new word is "go"
    // and the word timer is still running.
    panel->OnSelectVocabulary(1);
    EXPECT_EQ(showCount(dataFolder + QStringLiteral("Voc/Basic.lxdb")), "1");
    EXPECT_EQ(panel->vocabulary().word(), QLatin1String("go"));
    EXPECT_EQ(panel->openVocabulary(), 1);
    EXPECT_TRUE(panel->wordTimerActive());
    EXPECT_TRUE(messages.empty());

    // The count for Verbs is written before the open fails. The failure raises one warning,
    // creates no file and stops the word timer. The menu then sees no open vocabulary, shown as
    // -1, and no active rows.
    panel->OnSelectVocabulary(2);   // \Gone has no file
    EXPECT_EQ(showCount(dataFolder + QStringLiteral("Voc/English/Verbs.lxdb")), "1");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QLatin1String("Error : Cann't load the selected vocabulary!"));
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Warning);
    EXPECT_FALSE(QFileInfo::exists(dataFolder + QStringLiteral("Voc/Gone.lxdb")));
    EXPECT_EQ(panel->vocabulary().word(), QLatin1String("Cannot open the vocabulary"));
    EXPECT_FALSE(panel->wordTimerActive());
    EXPECT_EQ(panel->menuInputs().openVocabulary, -1);
    EXPECT_FALSE(panel->menuInputs().hasActiveRows);

    // Nothing is marked, skipped or counted without a vocabulary.
    panel->OnCommand(command::ToolNext);
    panel->OnCommand(command::ToolLearned);
    panel->OnAppExit();
    // The count stays "1": neither the commands nor the exit wrote anything for Verbs once no
    // vocabulary was open.
    EXPECT_EQ(showCount(dataFolder + QStringLiteral("Voc/English/Verbs.lxdb")), "1");
}

// A picked colour goes to config.ini at once and is painted at once, while an interval choice
// stays in memory until OnAppExit writes it.
TEST_F(PanelWindowTest, ColoursAreWrittenAtOnceAndIntervalsAtTheSave)
{
    auto panel = makePanel();
    pickedColor = QColor(0x10, 0x20, 0x30);
    panel->OnCommand(command::BkColor);
    // Worked value: red 0x10, green 0x20 and blue 0x30 are stored as 0x302010, red in the low
    // byte, which is 3153936 in decimal.
    EXPECT_TRUE(config().contains("bkColor=3153936")) << config().constData();   // 0x302010
    EXPECT_EQ(panel->picture().pixel(5, 5), qRgb(0x10, 0x20, 0x30));
    // With no colour picked, the TextColor command writes nothing.
    pickedColor.reset();   // cancelled
    panel->OnCommand(command::TextColor);
    EXPECT_FALSE(config().contains("TextColor"));

    // The fifth interval command, FirstInterval + 4, gives 5000 ms, which appears only after
    // OnAppExit as WaitInterval=5000.
    panel->OnCommand(command::FirstInterval + 4);
    EXPECT_EQ(panel->interval(), 5000);
    EXPECT_FALSE(config().contains("WaitInterval"));
    panel->OnAppExit();
    EXPECT_TRUE(config().contains("WaitInterval=5000"));
}

// Toggling AutoRun writes and then removes the entry under configHome/autostart, and the tick
// always matches what is on disk.
TEST_F(PanelWindowTest, AutostartFollowsWhatWasWritten)
{
    auto panel = makePanel();
    const QString entry = env.configHome() + QStringLiteral("/autostart/LxBPanel.desktop");
    EXPECT_FALSE(panel->autoRun());
    panel->OnCommand(command::AutoRun);
    EXPECT_TRUE(panel->autoRun());
    ASSERT_TRUE(QFileInfo::exists(entry));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The entry's Exec line names the program path given in the panel's Environment.
    EXPECT_TRUE(file.readAll().contains("Exec=" + env.root().toUtf8() + "/install/LxBackgroundPanel"));
    panel->OnCommand(command::AutoRun);
    EXPECT_FALSE(panel->autoRun());
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_TRUE(messages.empty());

    // A file where the autostart folder belongs: the entry cannot be written.
    QDir(env.configHome()).rmdir(QStringLiteral("autostart"));
    env.writeFile(QStringLiteral("config/autostart"), "in the way");
    panel->OnCommand(command::AutoRun);
    EXPECT_FALSE(panel->autoRun());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QLatin1String("The autostart entry could not be written."));
}

// The tick says whether the desktop will start the panel, read as GLib reads
// the entry; ticking an entry the desktop would not start writes one that does.
TEST_F(PanelWindowTest, AutostartTickIsSetOnlyByAnEntryThatStarts)
{
    // Each row writes its own entry text and checks the tick a new panel shows for it. A row that
    // is not ticked must become ticked after AutoRun, and a later panel must read the rewritten
    // entry as starting.
    const QString entry = env.configHome() + QStringLiteral("/autostart/LxBPanel.desktop");
    const QString panelProgram = env.root() + QStringLiteral("/install/LxBackgroundPanel");
    const QString spaced = env.root() + QStringLiteral("/my dir/LxBackgroundPanel");
    // Both programs are made real executable scripts, so only the row under test decides the
    // outcome; the spaced path checks that a quoted Exec is split correctly.
    for (const QString &program : {panelProgram, spaced}) {
        env.writeFile(program.mid(env.root().size() + 1), "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A folder with the program's name, used by the row where Exec points at a directory, which
    // must not count as a runnable program.
    QDir().mkpath(env.root() + QStringLiteral("/folder/LxBackgroundPanel"));
    const QByteArray start = "[Desktop Entry]\nType=Application\nName=Panel\n";
    // head carries an argument after the program, so only the first word of Exec is checked.
    const QByteArray head = start + "Exec=" + QFile::encodeName(panelProgram) + " --quiet\n";
    // A path that is never created, for the rows whose Exec or TryExec program is gone.
    const QByteArray gone = QFile::encodeName(env.root()) + "/gone/LxBackgroundPanel";
    struct Row
    {
        const char *name;
        QByteArray text;
        const char *desktops;   // XDG_CURRENT_DESKTOP
        bool ticked;
    };
    // Worked rows: "Hidden=True" is not a boolean, so the entry is not hidden and ticks. With
    // desktops "A:B", A is found in OnlyShowIn before B is checked against NotShowIn, so the entry
    // starts. An entry with OnlyShowIn and no current desktop does not start.
    const Row rows[] = {
        {"as the panel writes it", head + "X-GNOME-Autostart-enabled=true\n", "", true},
        {"Hidden=false", head + "Hidden=false\n", "", true},
        {"Hidden=0", head + "Hidden=0\n", "", true},
        {"Hidden=true", head + "Hidden=true\n", "", false},
        {"Hidden=1", head + "Hidden=1\n", "", false},
        {"Hidden = true, blanks around", head + "Hidden = true  \n", "", false},
        {"Hidden=True, no boolean: not hidden", head + "Hidden=True\n", "", true},
        {"switched off by the desktop", head + "X-GNOME-Autostart-enabled=false\n", "", false},
        {"switched off with 0", head + "X-GNOME-Autostart-enabled=0\n", "", false},
        {"switched on with 1", head + "X-GNOME-Autostart-enabled=1\n", "", true},
        {"switch no boolean: off", head + "X-GNOME-Autostart-enabled=yes\n", "", false},
        {"Hidden=true of an action only", head + "[Desktop Action Other]\nName=Other\nHidden=true\n", "", true},
        {"no Exec", start, "", false},
        {"Exec program gone", start + "Exec=" + gone + "\n", "", false},
        {"Exec program a folder", start + "Exec=" + QFile::encodeName(env.root()) + "/folder/LxBackgroundPanel\n", "",
         false},
        {"Exec quoted, with a blank", start + "Exec=\"" + QFile::encodeName(spaced) + "\" %U\n", "", true},
        {"Exec quote not closed", start + "Exec=\"" + QFile::encodeName(spaced) + "\n", "", false},
        {"TryExec gone", head + "TryExec=" + gone + "\n", "", false},
        {"TryExec there", head + "TryExec=" + QFile::encodeName(panelProgram) + "\n", "", true},
        {"not an application", "[Desktop Entry]\nType=Link\nExec=" + QFile::encodeName(panelProgram) + "\n", "", false},
        {"another group first", "[Other]\nA=b\n" + head, "", false},
        {"OnlyShowIn, another desktop", head + "OnlyShowIn=GNOME;\n", "XFCE", false},
        {"OnlyShowIn, one of the desktops", head + "OnlyShowIn=KDE;GNOME;\n", "ubuntu:GNOME", true},
        {"OnlyShowIn, no desktop set", head + "OnlyShowIn=GNOME;\n", "", false},
        {"NotShowIn, the desktop", head + "NotShowIn=XFCE;\n", "XFCE", false},
        {"NotShowIn, another desktop", head + "NotShowIn=XFCE;\n", "GNOME", true},
        {"shown by the first desktop before hidden by the second", head + "OnlyShowIn=A;\nNotShowIn=B;\n", "A:B", true},
    };
    // Saved so the environment can be restored after the loop changes it for every row.
    const QByteArray desktops = qgetenv("XDG_CURRENT_DESKTOP");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qputenv("XDG_CURRENT_DESKTOP", row.desktops);
        env.writeFile(QStringLiteral("config/autostart/LxBPanel.desktop"), row.text);
        // A new panel reads the entry during OnInitDialog, so each row is judged from a fresh
        // read.
        auto panel = makePanel();
        EXPECT_EQ(panel->autoRun(), row.ticked);
        EXPECT_EQ(panel->menuInputs().autoRun, row.ticked);
        // Ticked rows are left as written; only the others are toggled and rewritten.
        if (row.ticked)
            continue;
        panel->OnCommand(command::AutoRun);
        EXPECT_TRUE(panel->autoRun());
        EXPECT_TRUE(makePanel()->autoRun()) << "the entry written does not start";
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        // The rewritten entry must start under the current desktop: it carries no Hidden key and
        // sets X-GNOME-Autostart-enabled=true on a line of its own.
        EXPECT_FALSE(written.contains("Hidden")) << written.constData();
        EXPECT_TRUE(written.contains("\nX-GNOME-Autostart-enabled=true\n")) << written.constData();
    }
    qputenv("XDG_CURRENT_DESKTOP", desktops);
    // No row raised a message, not even the ones that had to rewrite the entry.
    EXPECT_TRUE(messages.empty());
}

} // namespace

namespace {

// The About box's links come from the links file: shown as written.
TEST_F(PanelWindowTest, EveryLabelOfTheAboutBoxShowsTextAsWritten)
{
    // The texts under test refer to this FIFO's path, and the final check confirms that nothing
    // the labels showed led to the FIFO being opened.
    plaintext::WatchedFifo fifo(env.root() + QStringLiteral("/picture"));
    ASSERT_TRUE(fifo.made());
    auto panel = makePanel();
    plaintext::expectLabelsShowAsWritten(*panel, plaintext::hostileTexts(fifo.path()), "the panel");
    CAboutDlg about(env.root() + QStringLiteral("/install/"));
    plaintext::expectLabelsShowAsWritten(about, plaintext::hostileTexts(fifo.path()), "the panel's About box");
    EXPECT_FALSE(fifo.opened());
}

// Escape, Return and close() leave the panel open and visible, and F1 asks the desktop opener for
// the help page.
TEST_F(PanelWindowTest, F1OpensTheHelpAndEnterEscAndCloseLeaveThePanelOpen)
{
    const QString opener = env.root() + QStringLiteral("/xdg-open");
    QFile stub(opener);
    ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
    // The stub appends its first argument to a log named after itself; that log is how the test
    // sees the URL that was opened.
    stub.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.log\"\n");
    stub.close();
    stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::setDesktopOpenerForTesting(opener);

    auto panel = makePanel();
    panel->show();
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    QTest::keyClick(panel.get(), Qt::Key_Return);
    EXPECT_FALSE(panel->close());
    EXPECT_TRUE(panel->isVisible());
    QTest::keyClick(panel.get(), Qt::Key_F1);
    QFile log(opener + QStringLiteral(".log"));
    // The opener runs as a separate process, so the test polls for the log for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.exists() && log.size() > 0; }, 5000));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), "file://" + env.root().toUtf8() + "/install/help/panel.html\n");
    // Clears the opener override so later tests use the default.
    platform::setDesktopOpenerForTesting({});
}

// A maximised start keeps the saved normal rectangle, and on exit that rectangle is written back
// rather than the maximised one.
TEST_F(PanelWindowTest, AMaximisedPanelKeepsItsNormalRectangle)
{
    writeConfig("[BPanel]\nWX=40\nWY=30\nWWidth=320\nWHeight=90\nMAXIMIZED=1\n");
    auto panel = makePanel();
    panel->showAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    EXPECT_TRUE(panel->isMaximized());
    EXPECT_TRUE(panel->menuInputs().maximized);
    EXPECT_EQ(panel->picture().size(), panel->size()) << "the picture fills the maximised window";
    panel->OnAppExit();
    const PanelSettings saved = readPanelSettings(dataFolder + QStringLiteral("config.ini"));
    EXPECT_EQ(saved.normalRect, QRect(40, 30, 320, 90));
    EXPECT_TRUE(saved.maximized);
}

// A saved size far larger than the screen opens at the screen's available geometry. A resize is
// capped at the virtual desktop size, and the rectangle in use at exit is what gets saved.
TEST_F(PanelWindowTest, AHugeSavedSizeOpensWithinTheScreenAndTheRealRectangleIsWrittenBack)
{
    writeConfig("[BPanel]\nWX=0\nWY=0\nWWidth=100000\nWHeight=100000\n");
    auto panel = makePanel();
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(panel->geometry(), screen->availableGeometry());
    EXPECT_EQ(panel->picture().size(), panel->size());

    // However it is resized, neither the window nor its picture outgrows the desktop.
    panel->resize(32767, 32767);
    EXPECT_EQ(panel->size(), screen->virtualSize());
    EXPECT_EQ(panel->picture().size(), screen->virtualSize());

    panel->setGeometry(10, 20, 400, 90);
    panel->OnAppExit();
    EXPECT_EQ(readPanelSettings(dataFolder + QStringLiteral("config.ini")).normalRect, QRect(10, 20, 400, 90));
}

// Where there is no notification area, HideInTray leaves the panel shown and raises a message
// giving the reason.
TEST_F(PanelWindowTest, WithoutANotificationAreaThePanelStaysAndSaysWhy)
{
    auto panel = makePanel();
    panel->show();
    panel->OnCommand(command::HideInTray);
    EXPECT_FALSE(panel->isHiddenInTray());
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(QLatin1String("no notification area")));
}

// A learned mark, the count and a colour another program's lock keeps out:
// the pair leaves and the colour shows at once; they land when the locks end
// before the Exit, and are said when they never end.
TEST_F(PanelWindowTest, WritesALockOrTheFileSystemKeepsOutLandLaterOrAreSaidAtTheEnd)
{
    using namespace std::chrono_literals;
    // Blocked writes give up after 300 ms instead of the default wait, so each case finishes
    // quickly; the default is restored at the end.
    platform::setLockWaitBound(300ms);
    const QString basic = dataFolder + QStringLiteral("Voc/Basic.lxdb");
    const QString configIni = dataFolder + QStringLiteral("config.ini");
    struct Case
    {
        const char *name;
        bool locksEnd;
        CPanelDlg::ExitBy by;
        bool fullDisk = false;   // a file-size limit refuses every write instead of the locks
    };
    // Five cases cover the two blocking causes, file locks and a file-size limit, and two endings:
    // the blocks are lifted before exit, or they are still there at exit by menu or by signal.
    for (const Case &c : {Case{"locks end", true, CPanelDlg::ExitBy::Menu},
                          Case{"Exit under the locks", false, CPanelDlg::ExitBy::Menu},
                          Case{"SIGTERM under the locks", false, CPanelDlg::ExitBy::Signal},
                          Case{"room comes back", true, CPanelDlg::ExitBy::Menu, true},
                          Case{"Exit on a full disk", false, CPanelDlg::ExitBy::Menu, true}}) {
        SCOPED_TRACE(c.name);
        // Each case starts again from a new two-row Basic, a config naming only Basic, no recorded
        // messages and Basic chosen.
        QFile::remove(basic);
        writeVocabulary(basic, {{"one", "eins"}, {"two", "zwei"}});
        writeConfig("[main]\nActiveBDList=;\\Basic;\n");
        messages.clear();
        random.push(0);
        auto panel = makePanel();
        ASSERT_EQ(panel->vocabulary().word(), QLatin1String("one"));

        // Kept so the test can show that a blocked exit leaves config.ini exactly as it was.
        const QByteArray oldConfig = config();
        QProcess viewer;   // a table viewer left open on the vocabulary
        int settingsWriter = -1;
        std::unique_ptr<refused::FileSizeLimit> full;
        if (c.fullDisk) {
            // A zero file-size limit makes every write fail for as long as the object lives.
            full = std::make_unique<refused::FileSizeLimit>(0);
        } else {
            // A helper process holds a shared lock on the vocabulary for up to 30 seconds; waiting
            // for its first output ensures the lock is in place before the commands run.
            viewer.start(QStringLiteral(LOCK_HOLDER), {basic, QStringLiteral("shared"), QStringLiteral("30000")});
            ASSERT_TRUE(viewer.waitForReadyRead(10000));
            // An exclusive flock on .config.ini.lock keeps the settings writer out, in the same
            // way another program writing the settings would.
            settingsWriter = ::open(QFile::encodeName(dataFolder + QStringLiteral(".config.ini.lock")).constData(),
                                    O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            ASSERT_EQ(::flock(settingsWriter, LOCK_EX), 0);
        }

        // While blocked, the learned mark still moves the panel on to "two" and the colour still
        // shows, even though neither reaches its file yet.
        panel->OnCommand(command::Learned);
        EXPECT_EQ(panel->vocabulary().word(), QLatin1String("two"));
        pickedColor = QColor(0x10, 0x20, 0x30);
        panel->OnCommand(command::BkColor);
        EXPECT_EQ(panel->picture().pixel(5, 5), qRgb(0x10, 0x20, 0x30));
        EXPECT_FALSE(config().contains("bkColor"));

        // Lifting the blocks before the exit lets the pending mark, count and colour land during
        // OnAppExit.
        if (c.locksEnd) {
            viewer.kill();
            viewer.waitForFinished(5000);
            ::close(settingsWriter);
            full.reset();
        }
        panel->OnAppExit(c.by);
        // Reset again so the limit does not outlive the exit in the full-disk case where it was
        // kept.
        full.reset();
        if (c.locksEnd) {
            EXPECT_TRUE(panel->unwrittenAtExit().isEmpty());
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(countActive(basic), 1);
            EXPECT_EQ(showCount(basic), "1");
            EXPECT_TRUE(config().contains("bkColor=3153936")) << config().constData();
            continue;
        }
        // Exactly two lines report what was left unwritten: the vocabulary's mark first, then the
        // config keys. Each line ends with the reason that matches the blocking cause.
        ASSERT_EQ(panel->unwrittenAtExit().size(), 2);
        EXPECT_TRUE(panel->unwrittenAtExit()[0].startsWith(basic + QStringLiteral(": 1 learned mark")));
        EXPECT_TRUE(panel->unwrittenAtExit()[1].startsWith(configIni + QStringLiteral(": bkColor, WaitInterval")));
        EXPECT_TRUE(panel->unwrittenAtExit()[1].endsWith(c.fullDisk ? QStringLiteral("(There is not enough space on the disk)")
                                                                    : QStringLiteral("(another program holds the file)")))
            << qPrintable(panel->unwrittenAtExit()[1]);
        EXPECT_EQ(config(), oldConfig);
        // An exit from the menu shows one message that includes the unwritten lines; an exit by
        // signal shows none.
        if (c.by == CPanelDlg::ExitBy::Menu) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_TRUE(messages[0].text.contains(panel->unwrittenAtExit()[0]));
        } else {
            EXPECT_TRUE(messages.empty());   // one line on standard error instead
        }
        viewer.kill();
        viewer.waitForFinished(5000);
        ::close(settingsWriter);
        // After the blocks are released, the file still has two active rows and no colour, so
        // nothing was written after the exit.
        EXPECT_EQ(countActive(basic), 2);
        EXPECT_FALSE(config().contains("bkColor"));
    }
    platform::setLockWaitBound(platform::DefaultLockWait);
}

} // namespace
