/*
 * Exercises VocabularyEditor and readVocabulary against real SQLite files in a temporary folder.
 * It checks that saves and opens round-trip every text, and that failed opens and saves leave the
 * grid, the file name and the file's bytes as they were. It also covers locks held by other
 * processes, an interrupted save, fifos, unusual targets and a file system that refuses writes.
 * The fixture sends every message box through a handler that records the request and answers from
 * a queue, and replaces the save dialog with a stored path, so each case sets answers and savePath
 * before calling the editor. rawQuery and rawExec reach the files through sqlite3 directly, not
 * through the store, so the checks see what is really on disk.
 */
#include "builder/document/VocabularyEditor.h"
#include "builder/document/VocabularyReader.h"

#include "platform/MessageBox.h"
#include "tests/support/UnusualFiles.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <csignal>
#include <deque>

using namespace builder;
using platform::MessageAnswer;

namespace {

using Rows = QList<QByteArrayList>;

// Reads a file read-only with plain sqlite3 and returns each result row as byte arrays, with SQL
// NULL as an empty array; a file that cannot be opened gives no rows.
Rows rawQuery(const QString &path, const char *sql)
{
    Rows rows;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void *out, int count, char **values, char **) {
                QByteArrayList row;
                for (int i = 0; i < count; ++i)
                    row.append(values[i] ? QByteArray(values[i]) : QByteArray());
                static_cast<Rows *>(out)->append(row);
                return 0;
            },
            &rows, nullptr);
    }
    // Runs whether or not the open succeeded, because sqlite3_open_v2 can hand back a handle even
    // on failure, and closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
}

// Runs statements on a file opened read-write, creating it when missing. Tests use it to build
// files the editor never wrote, or to change a file behind the editor's back. The ASSERT_EQ only
// returns from this void function, so a failed open skips the statements without ending the
// calling test.
void rawExec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int result = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(result, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Whole file contents, empty when the file cannot be opened; comparing them before and after a
// step shows that a failed step left every byte alone.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store must be loaded before any editor call; TearDown releases it and restores the
        // previous message box handler, so no case leaks its handler into the next.
        store::InitSqliteStore();
        ASSERT_TRUE(store::SqliteLoaded);
        // Answers are taken front first, so a case that expects two questions lists its answers in
        // the order they are asked; with the queue empty every box answers Ok.
        previous = platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
            shown.push_back(request);
            if (answers.empty())
                return MessageAnswer::Ok;
            const MessageAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
        // Records the folder the editor offers, so saveDialogFolder can be checked. The answer is
        // savePath, where nullopt plays a cancelled dialog.
        editor.askSavePath = [this](const QString &folder) {
            dialogFolders.append(folder);
            return savePath;
        };
        // A fixed clock makes the Date value the save writes into Desc the same on every run.
        editor.utcClock = [] { return QDateTime(QDate(2008, 2, 14), QTime(23, 30), Qt::UTC); };
    }
    void TearDown() override
    {
        platform::setMessageBoxHandler(previous);
        store::ReleaseSqliteStore();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    // A new vocabulary of one word saved as the file, which stays the one edited.
    void saveOneWord(const QString &file, const QString &word)
    {
        // newVoc leaves one empty row at row 0; column 1 is the row's text, as row(0).text shows,
        // while column 2 is its translation.
        editor.newVoc();
        grid.setText(0, 1, word);
        savePath = file;
        ASSERT_TRUE(editor.saveAs());
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto &request : shown)
            texts.append(request.text);
        return texts;
    }

    QTemporaryDir dir;
    VocabularyGrid grid;
    // Declared after dir and grid, so both exist when the editor is built; the data folder ends in
    // '/' as the constructor expects.
    VocabularyEditor editor{grid, dir.path() + QStringLiteral("/")};
    platform::MessageBoxHandler previous;
    std::vector<platform::MessageRequest> shown;
    std::deque<MessageAnswer> answers;
    std::optional<QString> savePath;
    QStringList dialogFolders;
};

// Texts that stress the SQL literal quoting: apostrophes, double quotes with commas, multi-byte
// UTF-8, a line break and an empty string.
const QString Apostrophes[] = {
    QStringLiteral("it's"), QStringLiteral("\"quoted\", with commas"),
    QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd0\xa1\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe \xf0\x9f\x90\x95"),
    QStringLiteral("O'Brien's \"x\""), QStringLiteral("line\nbreak"), QString(),
};

} // namespace

TEST_F(EditorTest, SavedVocabularyOpensAgainWithEveryTextAndTheLearnedRowsFirst)
{
    editor.newVoc();
    grid.replaceRows({{Mark::Yes, Apostrophes[0], Apostrophes[1]},
                      {Mark::No, Apostrophes[2], Apostrophes[3]},
                      {Mark::Yes, Apostrophes[4], Apostrophes[5]},
                      {Mark::Empty, QStringLiteral("empty mark"), QStringLiteral("saved as learned")}});
    // 500 bytes per piece: apostrophes on both sides of each cut come back.
    const QString description = QString(499, QLatin1Char('a')) + QStringLiteral("''b") + QString(497, QLatin1Char('c'))
                              + QStringLiteral("'") + QString::fromUtf8("\xc3\xbc") + QStringLiteral("'end");
    store::VocabularyDescription fields{description, QStringLiteral("Short, 'quoted' text"), QStringLiteral("Ann O'Neil"),
                                        QStringLiteral("ann@example.org"), QStringLiteral("https://example.org/?a=1,b")};
    editor.readDescription = [&] { return fields; };
    savePath = path("words.lxdb");
    ASSERT_TRUE(editor.saveAs());
    EXPECT_TRUE(shown.empty()) << shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(editor.fileName(), *savePath);

    // The description is 1006 UTF-8 bytes. Bytes 500 and 501 are the doubled apostrophe, so the
    // first 500-byte cut falls between them, and byte 1000 is the lone apostrophe, so the second
    // cut falls right after it. The description fills Desc_1 to Desc_3, and the single values
    // follow in the order the save writes them.
    EXPECT_EQ(rawQuery(*savePath, "SELECT Name FROM Desc ORDER BY rowid"),
              (Rows{{"Desc_1"}, {"Desc_2"}, {"Desc_3"}, {"shortdesc"}, {"count"}, {"showcount"}, {"author"},
                    {"E-mail"}, {"Url"}, {"Version"}, {"Date"}}));
    // count is all four rows and showcount is 2, the number activeCount reports after reopening;
    // Date comes from the fixed clock.
    EXPECT_EQ(rawQuery(*savePath, "SELECT Value FROM Desc WHERE Name IN ('count','showcount','Date') ORDER BY rowid"),
              (Rows{{"4"}, {"2"}, {"2.14.2008"}}));

    VocabularyGrid other;
    // A second editor with its own grid, so the reopened content cannot come from the first
    // editor's memory.
    VocabularyEditor reader(other, dir.path() + QStringLiteral("/"));
    store::VocabularyDescription read;
    reader.showDescription = [&](const store::VocabularyDescription &d) { read = d; };
    QString caption;
    QObject::connect(&reader, &VocabularyEditor::captionChanged, [&](const QString &c) { caption = c; });
    // Rows come back ordered by Active. The No row and the Empty-mark row, both stored with Active
    // 0, come first in their saved order, and the two Yes rows follow; activeCount counts those
    // two.
    ASSERT_TRUE(reader.openVoc(*savePath));
    ASSERT_EQ(other.wordCount(), 4);
    EXPECT_EQ(other.activeCount(), 2);
    EXPECT_EQ(other.rows().row(0).mark, Mark::No);
    EXPECT_EQ(other.rows().row(0).text, Apostrophes[2]);
    EXPECT_EQ(other.rows().row(0).translation, Apostrophes[3]);
    EXPECT_EQ(other.rows().row(1).text, QStringLiteral("empty mark"));
    EXPECT_EQ(other.rows().row(2).text, Apostrophes[0]);
    EXPECT_EQ(other.rows().row(2).translation, Apostrophes[1]);
    EXPECT_EQ(other.rows().row(3).text, Apostrophes[4]);
    EXPECT_EQ(read.description, description);
    EXPECT_EQ(read.shortDescription, fields.shortDescription);
    EXPECT_EQ(read.author, fields.author);
    EXPECT_EQ(read.url, fields.url);
    // The caption joins the file name without its folder and the program title.
    EXPECT_EQ(caption, QStringLiteral("words.lxdb - Lexamore Tutor Vocabulary Builder"));
}

TEST_F(EditorTest, MissingValuesReadNotAvailableAndAMissingPieceEndsTheDescription)
{
    const QString file = path("bare.lxdb");
    // Desc has Desc_1 and Desc_3 but no Desc_2, and none of the single values.
    rawExec(file, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer);"
                  "INSERT INTO Data VALUES ('a','b',1); INSERT INTO Data VALUES ('c','d',0);"
                  "INSERT INTO Data VALUES ('e','f',1); CREATE TABLE Desc (Name Text, Value Text);"
                  "INSERT INTO Desc VALUES ('Desc_1','one '); INSERT INTO Desc VALUES ('Desc_3','three');");
    std::optional<LoadedVocabulary> loaded = readVocabulary(file);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->rows.size(), 3);
    EXPECT_EQ(loaded->rows.text(0), QStringLiteral("c"));
    EXPECT_EQ(loaded->rows.mark(0), Mark::No);
    // Reading the description stops at the missing Desc_2, so "three" is dropped, while the
    // trailing space of the first piece is kept. Row 0 is "c" because its Active 0 sorts first.
    EXPECT_EQ(loaded->description.description, QStringLiteral("one "));
    for (const QString &value : {loaded->description.author, loaded->description.email, loaded->description.url,
                                 loaded->description.shortDescription})
        EXPECT_EQ(value, QStringLiteral("Not Available"));
}

TEST_F(EditorTest, FailedOpensSayWhyChangeNothingAndCreateNoFile)
{
    const QString empty = path("empty.lxdb");
    rawExec(empty, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)");
    // The third row fails while the rows before it have been handed over.
    const QString partWay = path("partway.lxdb");
    // abs of the smallest 64-bit integer raises an integer overflow error in SQLite, so reading
    // through the view fails at the row with n = 3. The index on Active lets the rows stream in
    // index order, so that failure comes after rows 1 and 2 were handed over.
    rawExec(partWay, "CREATE TABLE base (n, Text1, Text2, Active Integer); CREATE INDEX byActive ON base (Active);"
                     "INSERT INTO base VALUES (1,'a','b',1); INSERT INTO base VALUES (2,'c','d',1);"
                     "INSERT INTO base VALUES (3,'e','f',1); INSERT INTO base VALUES (4,'g','h',1);"
                     "CREATE VIEW Data AS SELECT CASE WHEN n = 3 THEN abs(-9223372036854775807 - 1) ELSE Text1 END"
                     " AS Text1, Text2, Active FROM base;");
    const QString notAVocabulary = path("text.lxdb");
    QFile text(notAVocabulary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("just some text, not a database\n");
    text.close();

    editor.newVoc();
    grid.setText(0, 1, QStringLiteral("kept"));
    // Each failure shows the same error box and keeps the one typed row and the empty file name.
    // The missing file is opened read-only, so it is not created either.
    for (const QString &file : {path("missing.lxdb"), empty, partWay, notAVocabulary}) {
        SCOPED_TRACE(file.toStdString());
        shown.clear();
        EXPECT_FALSE(editor.openVoc(file));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, QStringLiteral("Cannot open a database \"%1\"").arg(file));
        EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));
        EXPECT_EQ(grid.wordCount(), 1);
        EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("kept"));
        EXPECT_TRUE(editor.fileName().isEmpty());
    }
    EXPECT_FALSE(QFile::exists(path("missing.lxdb")));
    // The failed open left the non-database file's bytes as they were.
    EXPECT_EQ(fileBytes(notAVocabulary), QByteArray("just some text, not a database\n"));
}

TEST_F(EditorTest, FailedSaveShowsItsWarningAndLeavesTheFileByteForByte)
{
    const QString file = path("words.lxdb");
    saveOneWord(file, QStringLiteral("dog"));
    const QByteArray before = fileBytes(file);

    // A NUL cuts the statement short, so that insert fails.
    grid.setText(grid.addRecord(), 1, QStringLiteral("b") + QChar(0) + QStringLiteral("ad"));
    grid.addRecord();
    // The failed insert takes the whole save with it: the file keeps the bytes it had before.
    EXPECT_FALSE(editor.saveVoc());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Cann't insert data. Exit. Query - INSERT INTO Data Values('b")))
        << shown[0].text.toStdString();
    EXPECT_EQ(shown[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(fileBytes(file), before);

    // A single value that fails is shown and the save goes through.
    shown.clear();
    grid.reset();
    editor.readDescription = [] {
        store::VocabularyDescription d = newDescription();
        d.author = QStringLiteral("A") + QChar(0);
        return d;
    };
    // After the grid is reset, only the author value fails, because it holds a NUL. Its statement
    // is shown as a warning and the save still answers true; Data holds the one row the reset grid
    // keeps.
    EXPECT_TRUE(editor.saveVoc());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("INSERT INTO Desc Values('author','A")));
    EXPECT_EQ(rawQuery(file, "SELECT count(*) FROM Data"), (Rows{{"1"}}));
}

TEST_F(EditorTest, WarningsNameEachFailedStep)
{
    using Step = store::VocabularySaveReport::Step;
    const struct
    {
        Step step;
        const char *text;
    } cases[] = {
        {Step::Begin, "Cann't \xd1\x81reate table \"Data\". Exit"},
        {Step::DataTable, "Cann't \xd1\x81reate table \"Data\". Exit"},
        {Step::DataRow, "Cann't insert data. Exit. Query - INSERT x"},
        {Step::DescTable, "Cann't \xd1\x81reate table \"Desc\". Exit"},
        {Step::DescPiece, "Cann't write descr. Exit"},
    };
    // Begin and DataTable share one text, and only DataRow adds the failed statement after its
    // text.
    for (const auto &c : cases) {
        store::VocabularySaveReport report;
        report.failedStep = c.step;
        report.failedStatement = "INSERT x";
        EXPECT_EQ(saveWarnings(report), QStringList{QString::fromUtf8(c.text)});
    }
}

TEST_F(EditorTest, CloseStepAsksSavesAndResetsOrKeepsEverything)
{
    const QString existing = path("existing.lxdb");
    rawExec(existing, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer); INSERT INTO Data VALUES ('a','b',1)");
    struct Case
    {
        const char *name;
        std::deque<MessageAnswer> answers;
        std::optional<QString> savePath;
        bool accepted;
        int questions;
        bool fileWritten;
    };
    const QString fresh = path("fresh.lxdb");
    const QString unwritable = path("no-such-folder/x.lxdb");
    // Per case: the answers in asking order, the dialog's answer, closeStep's result, how many
    // boxes appear, and whether fresh.lxdb gets written. A failing save counts its warning as the
    // second box, and an existing target counts its replace question.
    const Case cases[] = {
        {"cancel", {MessageAnswer::Cancel}, fresh, false, 1, false},
        {"no", {MessageAnswer::No}, fresh, true, 1, false},
        {"yes, dialog cancelled", {MessageAnswer::Yes}, std::nullopt, false, 1, false},
        {"yes, saved", {MessageAnswer::Yes}, fresh, true, 1, true},
        {"yes, existing file not replaced", {MessageAnswer::Yes, MessageAnswer::No}, existing, false, 2, false},
        {"yes, save fails", {MessageAnswer::Yes}, unwritable, false, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing fresh first keeps it from being an existing file that would raise a replace
        // question, and makes fileWritten reflect this case alone.
        QFile::remove(fresh);
        editor.newVoc();
        grid.setText(0, 1, QStringLiteral("typed"));
        shown.clear();
        answers = c.answers;
        savePath = c.savePath;
        EXPECT_EQ(editor.closeStep(), c.accepted);
        EXPECT_EQ(int(shown.size()), c.questions);
        EXPECT_EQ(shown.front().text, QStringLiteral("Do you want to save the changes to the current vocabulary?"));
        EXPECT_EQ(QFile::exists(fresh), c.fileWritten);
        if (c.accepted) {
            EXPECT_TRUE(editor.isPristine());
        } else {
            EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("typed"));
        }
    }
    // Declining the replace question left the existing file's row untouched.
    EXPECT_EQ(rawQuery(existing, "SELECT Text1 FROM Data"), (Rows{{"a"}}));
}

TEST_F(EditorTest, PristineNeedsNoQuestionButDescriptionTextCounts)
{
    editor.newVoc();
    // A pristine new vocabulary is dropped without any question.
    EXPECT_TRUE(editor.closeStep());
    EXPECT_TRUE(shown.empty());

    store::VocabularyDescription typed = newDescription();
    typed.description = QStringLiteral("only here");
    // Text typed only into the description, with one empty row in the grid, is enough to make
    // closeStep ask.
    editor.readDescription = [&] { return typed; };
    EXPECT_FALSE(editor.isPristine());
    answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(editor.closeStep());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(EditorTest, SaveAsAsksBeforeReplacingAnotherFileButNotTheCurrentOne)
{
    const QString current = path("current.lxdb");
    const QString other = path("other.lxdb");
    editor.newVoc();
    grid.setText(0, 1, QStringLiteral("mine"));
    savePath = current;
    ASSERT_TRUE(editor.saveAs());
    EXPECT_TRUE(shown.empty()) << "a new file asks nothing";
    // Before any save, the dialog opens in the vocabulary folder, the data folder plus "Voc/";
    // once a file exists it opens in that file's folder.
    EXPECT_EQ(dialogFolders.back(), dir.path() + QStringLiteral("/Voc/"));

    ASSERT_TRUE(editor.saveAs());
    EXPECT_TRUE(shown.empty()) << "the current file is simply saved again";
    EXPECT_EQ(dialogFolders.back(), dir.path() + QStringLiteral("/"));

    rawExec(other, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer); INSERT INTO Data VALUES ('x','y',1)");
    savePath = other;
    answers = {MessageAnswer::No};
    // Answering No to the replace question keeps the current file name and leaves the other file's
    // row as it was.
    EXPECT_FALSE(editor.saveAs());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(other));
    // The question must default to No, so Enter alone cannot replace the file.
    EXPECT_EQ(shown[0].defaultAnswer, MessageAnswer::No) << "Enter would replace the file";
    EXPECT_EQ(editor.fileName(), current);
    EXPECT_EQ(rawQuery(other, "SELECT Text1 FROM Data"), (Rows{{"x"}}));

    answers = {MessageAnswer::Yes};
    EXPECT_TRUE(editor.saveAs());
    EXPECT_EQ(editor.fileName(), other);
    EXPECT_EQ(rawQuery(other, "SELECT Text1 FROM Data"), (Rows{{"mine"}}));
}

TEST_F(EditorTest, AnOpenMakesARelativePathFullAndSavesThere)
{
    const QString file = path("here.lxdb");
    rawExec(file, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer); INSERT INTO Data VALUES ('a','b',1)");
    QString shownPath;
    QObject::connect(&editor, &VocabularyEditor::pathShown, [&](const QString &p) { shownPath = p; });
    const QString before = QDir::currentPath();
    // The working folder is restored before any assertion, so a failed check cannot leave the
    // process in the temporary folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const bool opened = editor.openVoc(QStringLiteral("./here.lxdb"));
    const QString expected = QDir::currentPath() + QStringLiteral("/here.lxdb");
    QDir::setCurrent(before);
    ASSERT_TRUE(opened);
    EXPECT_EQ(editor.fileName(), expected);
    EXPECT_EQ(shownPath, expected);

    grid.setText(0, 1, QStringLiteral("changed"));
    EXPECT_TRUE(editor.saveVoc());
    // The save goes to the full path the open made, not to a path relative to whatever folder is
    // current later.
    EXPECT_EQ(rawQuery(file, "SELECT Text1 FROM Data"), (Rows{{"changed"}}));
}

TEST_F(EditorTest, ACrashedSaveOpensWithItsOldWordsAndAFifoIsRefusedAtOnce)
{
    const QString file = path("crashed.lxdb");
    saveOneWord(file, QStringLiteral("old"));
    // A save killed part way: its changes wait in a hot journal.
    ASSERT_EQ(QProcess::execute(QStringLiteral(HOT_JOURNAL_WRITER), {file}), 0);
    editor.newVoc();
    ASSERT_TRUE(editor.openVoc(file));
    EXPECT_EQ(grid.wordCount(), 1);
    EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("old"));

    const QString fifo = path("fifo.lxdb");
    // A fifo with no writer: the open must fail within a second rather than wait on it, keep the
    // previous file name and words, and leave the fifo as it was.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    shown.clear();
    EXPECT_FALSE(editor.openVoc(fifo));
    EXPECT_EQ(editor.fileName(), file);
    EXPECT_LT(timer.elapsed(), 1000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cannot open a database \"%1\"").arg(fifo));
    EXPECT_FALSE(QFileInfo(fifo).isFile());
    EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("old"));
}

// Refused before the question whether to replace it: a save to it could only fail.
TEST_F(EditorTest, SaveAsOntoAnythingButAFileIsRefusedAtOnceAndKeepsTheWords)
{
    const QString file = path("kept.lxdb");
    saveOneWord(file, QStringLiteral("kept"));
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        // Each target is named after the number of its kind, so the cases never collide.
        const QString target = path(QStringLiteral("%1.lxdb").arg(int(row.kind)));
        ASSERT_TRUE(unusual::make(target, row.kind));
        shown.clear();
        // A Yes is queued so that a replace question, were one asked, would not be what stops the
        // save.
        answers = {MessageAnswer::Yes};   // would replace it, if asked
        savePath = target;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(editor.saveAs());
        EXPECT_LT(timer.elapsed(), 1000);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, QStringLiteral("Error"));
        EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Cannot save the vocabulary to \"%1\". Is a").arg(target)))
            << shown[0].text.toStdString();
        // The refused target was not turned into a regular file, and the editor keeps its file and
        // words.
        EXPECT_FALSE(QFileInfo(target).isFile());
        EXPECT_EQ(editor.fileName(), file);
        EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("kept"));
    }
}

TEST_F(EditorTest, ASaveUnderALockThatStaysGivesUpWithItsWarningAndKeepsEveryWord)
{
    const QString file = path("locked.lxdb");
    saveOneWord(file, QStringLiteral("old"));
    const QByteArray before = fileBytes(file);
    grid.setText(0, 1, QStringLiteral("new"));

    QProcess holder;
    // The helper holds an exclusive lock for up to 30 seconds and prints "locked" once it has it,
    // so the save starts only after the lock is in place.
    holder.start(QStringLiteral(LOCK_HOLDER), {file, QStringLiteral("exclusive"), QStringLiteral("30000")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "locked");
    shown.clear();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(editor.saveVoc());
    // The save must give up after its write-lock wait, with two seconds of slack, and not wait out
    // the 30-second hold.
    EXPECT_LT(timer.elapsed(), store::WriteLockWaitMs + 2000);
    // The holder is stopped before the checks, so it cannot outlive a failed assertion.
    holder.kill();
    holder.waitForFinished(5000);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Warning"));
    EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("new"));
    EXPECT_EQ(editor.fileName(), file);
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(EditorTest, AnOpenReadsRowsAndDescriptionWholeOrFailsUnderAnotherProgramsLock)
{
    const QString file = path("shared.lxdb");
    const QString description = QString(1200, u'd') + QString::fromUtf8("\xd0\xb4");
    store::VocabularyContent content;
    content.pairs = {{QStringLiteral("one"), QStringLiteral("eins"), true}, {QStringLiteral("two"), QStringLiteral("zwei"), false}};
    content.description = {description, QStringLiteral("short"), QStringLiteral("Ann"), QStringLiteral("a@b.c"),
                           QStringLiteral("http://x")};
    ASSERT_TRUE(store::writeVocabularyFile(file, content));

    // Another program that tries to write once the rows are read: the open's
    // read keeps it out until the description is read too.
    for (const char *lock : {"exclusive", "reserved"}) {
        SCOPED_TRACE(lock);
        QProcess holder;
        int holderExit = -1;
        // afterRows runs inside the read transaction, after the rows and before the description.
        // The holder is started there and asked to hold its lock for 300 ms, and the read must
        // still return every description field.
        const std::optional<LoadedVocabulary> loaded = readVocabulary(file, nullptr, [&] {
            holder.start(QStringLiteral(LOCK_HOLDER), {file, QString::fromLatin1(lock), QStringLiteral("300")});
            ASSERT_TRUE(holder.waitForStarted(5000));
            // Either it got its lock or it was refused; the read goes on then.
            holder.waitForReadyRead(5000);
            // The exit code is kept only when the holder has already finished; a holder that is
            // still running is left to waitForFinished below.
            if (holder.state() == QProcess::NotRunning)
                holderExit = holder.exitCode();
        });
        holder.waitForFinished(5000);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->rows.size(), 2);
        EXPECT_EQ(loaded->description.description, description);
        EXPECT_EQ(loaded->description.author, QStringLiteral("Ann"));
        EXPECT_EQ(loaded->description.email, QStringLiteral("a@b.c"));
        EXPECT_EQ(loaded->description.url, QStringLiteral("http://x"));
        EXPECT_EQ(loaded->description.shortDescription, QStringLiteral("short"));
        if (QByteArrayView(lock) == "exclusive") {
            EXPECT_EQ(holderExit, 4) << "the writer got its lock while the open was reading";
        }
    }

    // A lock already held when the open starts: refused, the editor as it was.
    editor.newVoc();
    grid.setText(0, 1, QStringLiteral("kept"));
    QProcess holder;
    holder.start(QStringLiteral(LOCK_HOLDER), {file, QStringLiteral("exclusive"), QStringLiteral("30000")});
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readLine().trimmed(), "locked");
    shown.clear();
    EXPECT_FALSE(editor.openVoc(file));
    holder.kill();
    holder.waitForFinished(5000);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Cannot open a database \"%1\"").arg(file));
    EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("kept"));
    EXPECT_TRUE(editor.fileName().isEmpty());
}

TEST_F(EditorTest, ASaveOverAnotherProgramsChangesAsksFirstAndNoKeepsEverything)
{
    const struct
    {
        const char *name;
        bool changedMeanwhile;
        MessageAnswer answer;
        bool saved;
    } cases[] = {
        {"unchanged: no question", false, MessageAnswer::Ok, true},
        {"changed, answered No", true, MessageAnswer::No, false},
        {"changed, answered Yes", true, MessageAnswer::Yes, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".lxdb"));
        saveOneWord(file, QStringLiteral("word"));
        ASSERT_TRUE(editor.openVoc(file));
        grid.setText(0, 2, QStringLiteral("edited"));
        if (c.changedMeanwhile)
            rawExec(file, "UPDATE Data SET Active=0");   // the panel's learned mark
        shown.clear();
        answers = {c.answer};
        EXPECT_EQ(editor.saveVoc(), c.saved);
        const QStringList asked = shownTexts();
        EXPECT_EQ(asked.contains(QString::fromLatin1(ChangedByAnotherProgram)), c.changedMeanwhile);
        if (c.changedMeanwhile) {
            EXPECT_EQ(shown[0].defaultAnswer, MessageAnswer::No);
        }
        EXPECT_EQ(grid.rows().row(0).translation, QStringLiteral("edited"));
        EXPECT_EQ(editor.fileName(), file);
        const Rows rows = rawQuery(file, "SELECT Text2, Active FROM Data");
        ASSERT_EQ(rows.size(), 1);
        // Unsaved rows keep the empty translation saveOneWord wrote, and their Active shows
        // whether the other program's change is still there.
        EXPECT_EQ(rows[0], c.saved ? QByteArrayList({"edited", "1"})
                                   : QByteArrayList({"", c.changedMeanwhile ? "0" : "1"}));
        // What this editor wrote itself is no change by another program.
        if (c.saved) {
            // The save took a new stamp, so saving again raises no question.
            shown.clear();
            EXPECT_TRUE(editor.saveVoc());
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(EditorTest, ASaveAsThatTheFileSystemRefusesLeavesNoNewFileAndAnOldOneAsItWas)
{
    const QString existing = path("existing.lxdb");
    saveOneWord(existing, QStringLiteral("theirs"));
    const QByteArray existingBytes = fileBytes(existing);
    editor.newVoc();
    grid.setText(0, 1, QStringLiteral("mine"));

    for (const QString &target : {path("new.lxdb"), existing}) {
        SCOPED_TRACE(target.toStdString());
        savePath = target;
        answers = {MessageAnswer::Yes};   // replace the existing file
        shown.clear();
        // No byte may be written: a full disk for this process.
        struct rlimit before;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // With the file-size limit at zero and SIGXFSZ ignored, any write that grows a file fails
        // instead of killing the process. The limit and the handler are restored right after
        // saveAs, before any check reads a file.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = before;
        none.rlim_cur = 0;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
        const bool saved = editor.saveAs();
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_FALSE(saved);
        EXPECT_FALSE(shownTexts().filter(QStringLiteral("Cann't")).isEmpty()) << shownTexts().join('\n').toStdString();
        // The editor had no file after newVoc, and the failed Save As keeps it that way.
        EXPECT_TRUE(editor.fileName().isEmpty());
        EXPECT_EQ(grid.rows().row(0).text, QStringLiteral("mine"));
        // No rollback journal is left beside the target.
        EXPECT_FALSE(QFile::exists(target + QStringLiteral("-journal")));
    }
    EXPECT_FALSE(QFile::exists(path("new.lxdb")));
    // The new target was not left behind, and the existing one kept every byte.
    EXPECT_EQ(fileBytes(existing), existingBytes);
}

TEST_F(EditorTest, ADescriptionOverTheBoundIsSavedToAWholeCharacterAndSaysSo)
{
    const QString emoji = QString::fromUtf8("\xf0\x9f\x90\x95");
    const struct
    {
        const char *name;
        QString description;
        QString kept;
        bool told;
    } cases[] = {
        {"25,000 bytes", QString(25000, u'x'), QString(25000, u'x'), false},
        {"an emoji across the bound", QString(24999, u'x') + emoji, QString(24999, u'x'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("described.lxdb"));
        store::VocabularyDescription fields = newDescription();
        fields.description = c.description;
        editor.readDescription = [&] { return fields; };
        savePath = file;
        // The second case saves over described.lxdb from the first, after newVoc, so the replace
        // question is asked and answered Yes.
        answers = {MessageAnswer::Yes};
        shown.clear();
        ASSERT_TRUE(editor.saveAs());
        const QStringList warned = shownTexts().filter(QStringLiteral("bytes"));
        EXPECT_EQ(warned, c.told ? QStringList{descriptionCutText(c.description.toUtf8().size())} : QStringList{});
        const std::optional<LoadedVocabulary> loaded = readVocabulary(file);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->description.description, c.kept);
        // The lambda refers to fields, which ends with this iteration, so it is dropped before the
        // next one; newVoc also clears the file name, so the next Save As treats the file as
        // another one.
        editor.readDescription = nullptr;
        editor.newVoc();
    }
}
