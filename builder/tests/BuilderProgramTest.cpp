/*
 * Runs the built LxVBuilder as a child process on an X11 display, drives it with xdotool
 * keystrokes and checks what it leaves behind: vocabulary rows read back through SQLite, exported
 * bytes, and the lines a stub xdg-open logs. Each test gets a fresh TempEnvironment from the
 * fixture. SetUp readies the SQLite store, puts the stub first on PATH and hands that environment
 * to the process before start() launches it. Keys are sent only after waitForWindow has found and
 * focused the expected window, and backTo follows each dialog so that shortcuts reach the main
 * window again.
 */
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/x11/X11TestSupport.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QUrl>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using x11test::waitFor;
using x11test::xdotool;

// The visible window whose title is exactly title; empty when there is none yet.
QByteArray windowNamed(const QString &title)
{
    // value(0) yields an empty id when no window matches, which is how every caller tells that a
    // window is missing.
    return x11test::visibleWindows(x11test::exactName(title)).value(0);
}

// Polls up to timeoutMs for the window, then focuses it and waits for the focus to take; returns
// the id, or an empty one on timeout, which the tests assert against.
QByteArray waitForWindow(const QString &title, int timeoutMs = 10000)
{
    QByteArray id;
    // The assignment inside the condition keeps the id that ended the wait, so no second lookup is
    // needed.
    waitFor([&] { return !(id = windowNamed(title)).isEmpty(); }, timeoutMs);
    if (!id.isEmpty()) {
        x11test::xdotoolOutput({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(id)},
                               10000);
        QThread::msleep(150);   // the window settles after it takes the focus
    }
    return id;
}

// The window again once the dialog in front of it has closed. Focused while
// the dialog still shows, the window may take none of its shortcuts afterwards.
QByteArray backTo(const QString &title, const QString &dialog)
{
    // Empty when the dialog still shows after five seconds, so the caller's assertion fails here
    // rather than on a key lost to the dialog.
    if (!waitFor([&] { return windowNamed(dialog).isEmpty(); }, 5000))
        return {};
    return waitForWindow(title);
}

// Each key is its own xdotool call with --clearmodifiers, so a modifier still held does not join
// the next key; the pause lets the program handle one key before the next arrives.
void keys(const QStringList &sequence)
{
    for (const QString &key : sequence) {
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
        QThread::msleep(60);
    }
}

// Opens a menu by its accelerator and waits until its popup shows, so that the
// keys after it reach the menu and not the grid below (sent at once, they
// overtook the popup on a loaded machine). A lost accelerator is sent again.
bool openMenu(const QString &accelerator)
{
    waitFor([] { return !x11test::popupShown(); }, 2000);   // the last menu may still be closing
    // Up to three sends, each given three seconds to show the popup; false once all three have
    // failed.
    for (int attempt = 0; attempt < 3; ++attempt) {
        keys({accelerator});
        if (waitFor(x11test::popupShown, 3000))
            return true;
    }
    return false;
}

void type(const QString &text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    QThread::msleep(100);
}

// The root window's pixels, saved beside the test for a look.
QImage screenshot(const QString &name)
{
    // A failed grab gives a null image, which is not saved; callers that need the picture check
    // for null.
    const QImage image = x11test::grabScreen();
    if (!image.isNull())
        image.save(QDir::current().filePath(name));
    return image;
}

class BuilderProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Initialised here because rows() and vocabulary() open and write vocabulary files in the
        // test process itself; TearDown releases it.
        store::InitSqliteStore();
        dataFolder = env.makeDataFolder();
        stubLog = env.root() + QStringLiteral("/opened.txt");
        // The stub prints each argument on its own line and appends it to opened.txt, so every
        // open the builder asks of the desktop is recorded instead of performed.
        const QString stub = env.writeFile(QStringLiteral("stubs/xdg-open"),
                                           "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + stubLog.toUtf8() + "'\n");
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The stubs folder comes before the inherited PATH, so an xdg-open found through PATH is
        // the stub.
        environment.insert(QStringLiteral("PATH"), env.root() + QStringLiteral("/stubs:") + environment.value("PATH"));
        builder.setProcessEnvironment(environment);
        builder.setProcessChannelMode(QProcess::ForwardedChannels);
    }
    void TearDown() override
    {
        // A builder still running when a test ends, failed or passed, is killed so that it holds
        // no window or file into the next test.
        if (builder.state() != QProcess::NotRunning) {
            builder.kill();
            builder.waitForFinished(5000);
        }
        store::ReleaseSqliteStore();
    }

    void start(const QStringList &arguments = {})
    {
        builder.start(builtProgramFolder() + QStringLiteral("/LxVBuilder"), arguments);
        ASSERT_TRUE(builder.waitForStarted(5000));
    }

    // Text1, Text2, Active of every row, in file order.
    static QStringList rows(const QString &path)
    {
        store::TSQLite db(path, store::TSQLite::OpenMode::ReadOnly);
        QStringList lines;
        // RunQuery fills the list with lines; the first is not a data row and is dropped.
        db.RunQuery("SELECT Text1 || '|' || Text2 || '|' || Active FROM Data ORDER BY rowid", &lines);
        if (!lines.isEmpty())
            lines.removeFirst();
        for (QString &line : lines) {
            // A value that comes back quoted is unquoted: the outer quotes go and doubled quotes
            // are halved, so "a ""b""" becomes a "b".
            if (line.startsWith(QLatin1Char('"')))
                line = line.mid(1, line.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
        return lines;
    }

    QString vocabulary(const QString &name, const QVector<store::VocabularyPair> &pairs)
    {
        // Writes the pairs as a vocabulary file in the data folder's Voc folder and returns its
        // path; a failed write is reported, but the test goes on.
        store::VocabularyContent content;
        content.pairs = pairs;
        content.description.author = QStringLiteral("Ann");
        const QString path = dataFolder + QStringLiteral("Voc/") + name;
        EXPECT_TRUE(store::writeVocabularyFile(path, content));
        return path;
    }

    TempEnvironment env;
    QString dataFolder;
    QString stubLog;
    QProcess builder;
};

// The main window's title is the open file's name, or New Vocabulary when none is open, followed
// by this suffix.
const QString Title = QStringLiteral(" - Lexamore Tutor Vocabulary Builder");

} // namespace

TEST_F(BuilderProgramTest, OpensFromTheCommandLineEditsACellSavesAndOpensItAgain)
{
    // The blank and the apostrophe in the name must pass through the command line and appear
    // unchanged in the title.
    const QString file = vocabulary(QStringLiteral("Tiere it's.lxdb"),
                                    {{"dog", "Hund", true}, {"cat", "Katze", false}, {"cow", "Kuh", true}});
    start({file});
    ASSERT_FALSE(waitForWindow(QStringLiteral("Tiere it's.lxdb") + Title).isEmpty());
    // The current cell starts on the first row's mark (the learned cat comes first).
    keys({"Down", "Right"});
    // Down and Right lead to the dog row's word, which the typed text replaces; Return commits it
    // and ctrl+s saves.
    type(QStringLiteral("Maus"));
    keys({"Return", "ctrl+s"});
    ASSERT_TRUE(waitFor([&] { return rows(file).contains(QStringLiteral("Maus|Hund|1")); }, 5000)) << rows(file).join(' ').toStdString();
    // The saved file follows the grid's order, so cat, written second, is now the first row.
    EXPECT_EQ(rows(file), (QStringList{"cat|Katze|0", "Maus|Hund|1", "cow|Kuh|1"}));

    // Killed rather than closed, then started again on the same file to check that the saved file
    // opens and titles the window.
    builder.kill();
    builder.waitForFinished(5000);
    start({file});
    ASSERT_FALSE(waitForWindow(QStringLiteral("Tiere it's.lxdb") + Title).isEmpty());
    const QImage shot = screenshot(QStringLiteral("builder-reopened.png"));
    EXPECT_FALSE(shot.isNull());
}

TEST_F(BuilderProgramTest, FailedSaveOnCloseKeepsTheWindowAndItsWords)
{
    const QString file = vocabulary(QStringLiteral("words.lxdb"), {{"one", "eins", true}});
    start({file});
    ASSERT_FALSE(waitForWindow(QStringLiteral("words.lxdb") + Title).isEmpty());
    // From the mark to the word of the only row, which uno then replaces.
    keys({"Right"});
    type(QStringLiteral("uno"));
    keys({"Return"});
    // A folder where the file was: nothing can be written there.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));

    ASSERT_TRUE(openMenu(QStringLiteral("alt+f")));
    keys({"x"});   // E&xit
    // Exit with an unsaved edit asks for confirmation; y chooses to save, which fails and brings
    // up the Warning.
    ASSERT_FALSE(waitForWindow(QStringLiteral("Confirm")).isEmpty());
    keys({"y"});
    ASSERT_FALSE(waitForWindow(QStringLiteral("Warning")).isEmpty());
    screenshot(QStringLiteral("builder-failed-save.png"));
    keys({"Return"});
    // Still running after a second means that the failed save kept the window open.
    EXPECT_FALSE(builder.waitForFinished(1000)) << "the builder closed and lost the vocabulary";
    ASSERT_FALSE(backTo(QStringLiteral("words.lxdb") + Title, QStringLiteral("Warning")).isEmpty());

    // Once the place can be written again, the kept words are saved.
    ASSERT_TRUE(QDir().rmdir(file));
    keys({"ctrl+s"});
    EXPECT_TRUE(waitFor([&] { return rows(file) == QStringList{"uno|eins|1"}; }, 5000)) << rows(file).join(' ').toStdString();
}

TEST_F(BuilderProgramTest, MissingPathOnTheCommandLineSaysSoAndCreatesNothing)
{
    const QString missing = dataFolder + QStringLiteral("Voc/mistyped name.lxdb");
    // The path does not exist. The builder shows an Error, then its window must appear titled with
    // the bare program name, and no file is created at the path.
    start({missing});
    ASSERT_FALSE(waitForWindow(QStringLiteral("Error")).isEmpty());
    screenshot(QStringLiteral("builder-missing-path.png"));
    keys({"Return"});
    EXPECT_FALSE(waitForWindow(QStringLiteral("Lexamore Tutor Vocabulary Builder")).isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(BuilderProgramTest, ImportsThroughTheDialogThenFindsForwardAndBack)
{
    // UTF-16 BE with its mark, one pair per line with the default separator.
    const QString text = QString::fromUtf8("title line\r\nabc = first\r\nxyz = second\r\nxabcx = third\r\n\xd0\xb4\xd0\xbe\xd0\xbc = house\r\n");
    // The byte-order mark comes first, then each UTF-16 unit with its high byte first. The title
    // line holds no separator and yields no pair, which leaves four.
    QByteArray bytes("\xFE\xFF");
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    const QString textFile = env.writeFile(QStringLiteral("import me.txt"), bytes);
    start();
    ASSERT_FALSE(waitForWindow(QStringLiteral("New Vocabulary") + Title).isEmpty());
    ASSERT_TRUE(openMenu(QStringLiteral("alt+f")));
    keys({"Down", "Return"});   // Import from txt
    ASSERT_FALSE(waitForWindow(QStringLiteral("Open")).isEmpty());
    type(textFile);
    keys({"Return"});
    ASSERT_FALSE(waitForWindow(QStringLiteral("Import file")).isEmpty());
    keys({"alt+w"});
    screenshot(QStringLiteral("builder-import.png"));
    keys({"alt+p"});
    ASSERT_FALSE(backTo(QStringLiteral("New Vocabulary") + Title, QStringLiteral("Import file")).isEmpty());

    // Find "ABC" from the first row: the third pair; then back to the first.
    keys({"ctrl+f"});
    type(QStringLiteral("ABC"));
    keys({"Return", "Tab", "Tab", "space"});   // Find Next, then Previous
    keys({"shift+Tab", "shift+Tab", "shift+Tab"});   // back to the grid, on the found cell
    type(QStringLiteral("A"));
    // ctrl+f reopens the find, F3 finds again from the first row to xabcx, and shift+Tab returns
    // to the grid so that B replaces it.
    keys({"Return", "ctrl+f", "F3", "shift+Tab"});
    type(QStringLiteral("B"));
    keys({"Return", "ctrl+s"});
    // A new vocabulary has no file yet, so ctrl+s asks for a path.
    ASSERT_FALSE(waitForWindow(QStringLiteral("Save As")).isEmpty());
    const QString saved = dataFolder + QStringLiteral("Voc/imported.lxdb");
    type(saved);
    keys({"Return"});
    // Polls until the saved file exists with all four rows, then compares its contents.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(saved) && rows(saved).size() == 4; }, 5000));
    EXPECT_EQ(rows(saved), (QStringList{"A|first|1", "xyz|second|1", "B|third|1",
                                        QString::fromUtf8("\xd0\xb4\xd0\xbe\xd0\xbc|house|1")}));
}

TEST_F(BuilderProgramTest, HelpWebPagesAndTheFolderOpenOnTheDesktopAndTheAboutBoxCloses)
{
    start();
    ASSERT_FALSE(waitForWindow(QStringLiteral("New Vocabulary") + Title).isEmpty());
    // F1 and three menu entries each ask the desktop to open something; the stub logs these
    // requests instead.
    keys({"F1"});
    ASSERT_TRUE(openMenu(QStringLiteral("alt+h")));
    keys({"Down", "Down", "Return"});   // Home Page
    ASSERT_TRUE(openMenu(QStringLiteral("alt+h")));
    keys({"Down", "Down", "Down", "Return"});   // Feedback
    ASSERT_TRUE(openMenu(QStringLiteral("alt+f")));
    keys({"Up", "Up", "Return"});   // Open vocabularies folder
    // The targets in the order the actions were taken: help pages as file URLs of the help folder
    // beside the program, then the data folder's Voc folder as a plain path.
    const QString help = QUrl::fromLocalFile(builtProgramFolder() + QStringLiteral("/help/")).toString();
    const QStringList expected = {help + QStringLiteral("index.html"), help + QStringLiteral("builder.html"),
                                  help + QStringLiteral("builder.html"), dataFolder + QStringLiteral("Voc/")};
    QStringList opened;
    // Waits until the log holds at least as many lines as expected; the comparison after it also
    // catches extra lines.
    waitFor(
        [&] {
            QFile log(stubLog);
            opened = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                                                   : QStringList();
            return opened.size() >= expected.size();
        },
        5000);
    EXPECT_EQ(opened, expected);

    // The About box is closed once with Escape and once with Return; either way the main window
    // must take the focus again.
    for (const char *close : {"Escape", "Return"}) {
        ASSERT_TRUE(openMenu(QStringLiteral("alt+h")));
        keys({"Down", "Return"});   // About...
        ASSERT_FALSE(waitForWindow(QStringLiteral("About Lexamore Vocabulary Builder")).isEmpty());
        if (QByteArray(close) == "Escape")
            screenshot(QStringLiteral("builder-about.png"));
        keys({QString::fromLatin1(close)});
        EXPECT_FALSE(
            backTo(QStringLiteral("New Vocabulary") + Title, QStringLiteral("About Lexamore Vocabulary Builder")).isEmpty())
            << close;
    }
}

TEST_F(BuilderProgramTest, ExportAsksBeforeReplacingAFileKeepingItByDefaultAndWritesUtf16Lines)
{
    // The comma and the quotes show that the export writes texts as they are, without quoting.
    const QString file = vocabulary(QStringLiteral("pairs.lxdb"), {{"it's", "es ist", true}, {"a, b", "\"c\"", false}});
    // A file already at the target, so that every export asks before replacing it.
    const QString target = env.writeFile(QStringLiteral("out/export.txt"), "keep me");
    start({file});
    ASSERT_FALSE(waitForWindow(QStringLiteral("pairs.lxdb") + Title).isEmpty());
    // Enter and Escape keep the file as No does; only Yes replaces it.
    for (const char *answer : {"Return", "Escape", "n", "y"}) {
        ASSERT_TRUE(openMenu(QStringLiteral("alt+f"))) << answer;
        keys({"Down", "Down", "Return"});   // Export to txt
        ASSERT_FALSE(waitForWindow(QStringLiteral("Save As")).isEmpty());
        type(target);
        keys({"Return"});
        ASSERT_FALSE(waitForWindow(QStringLiteral("Confirm")).isEmpty()) << answer;
        keys({QString::fromLatin1(answer)});
        // For every answer but y, the file must still hold its old text.
        if (QByteArray(answer) != "y") {
            ASSERT_FALSE(backTo(QStringLiteral("pairs.lxdb") + Title, QStringLiteral("Confirm")).isEmpty());
            QFile kept(target);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), QByteArray("keep me"));
        }
    }
    ASSERT_FALSE(waitForWindow(QStringLiteral("Information")).isEmpty());
    keys({"Return"});
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The learned pair comes first, as the open ordered the grid.
    const QString expected = QStringLiteral("a, b === \"c\"\r\nit's === es ist\r\n");
    // The expected file: byte-order mark FF FE, then each unit with its low byte first.
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : expected) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    EXPECT_EQ(written.readAll(), bytes);
}
