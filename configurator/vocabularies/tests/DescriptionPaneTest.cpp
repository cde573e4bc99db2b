/*
 * Tests the description pane on real vocabulary files written through the store, some altered
 * afterwards with SQL. The cases cover present, missing and unreadable values, texts cut for
 * length, a file left with a hot journal, and a fifo. SetUp starts the SQLite store and routes
 * message boxes into a list so each test can check that none appeared. TearDown restores the
 * previous handler and releases the store, in the reverse order of SetUp.
 */
#include "configurator/vocabularies/DescriptionPane.h"

#include "tests/support/TempEnvironment.h"

#include "platform/MessageBox.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace configurator;

namespace {

class DescriptionPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store::InitSqliteStore();
        folder = env.makeDataFolder() + QStringLiteral("Voc/");
        // The handler answers Ok to every box, so no message waits for a user, and it records each
        // text for the final checks.
        previous = platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
            messages.append(request.text);
            return platform::MessageAnswer::Ok;
        });
    }
    void TearDown() override
    {
        platform::setMessageBoxHandler(previous);
        store::ReleaseSqliteStore();
    }

    // Writes the file through the store and then, if sql is given, runs it on the database to
    // reach a state the writer cannot produce. A true result from RunQuery fails the test and
    // prints the error text.
    QString write(const QString &name, const store::VocabularyContent &content, const QByteArray &sql = {}) const
    {
        const QString path = folder + name;
        EXPECT_TRUE(store::writeVocabularyFile(path, content));
        if (!sql.isEmpty()) {
            store::TSQLite db(path);
            EXPECT_FALSE(db.RunQuery(sql)) << db.LastErrorText.toStdString();
        }
        return path;
    }

    TempEnvironment env;
    QString folder;
    QStringList messages;
    platform::MessageBoxHandler previous;
};

} // namespace

TEST_F(DescriptionPaneTest, ShowsTheDescriptionWithACharacterCutBetweenPiecesAndTheStoredCounts)
{
    store::VocabularyContent content;
    // The 500th byte falls inside "é": only the joined pieces decode.
    const QString description = QString(499, u'a') + QStringLiteral("é l'apostrophe, \"quotes\" 日本");
    content.description.description = description;
    content.description.shortDescription = QStringLiteral("Short 'one' here");
    content.description.author = QStringLiteral("O'Brien");
    content.description.email = QStringLiteral("a@b.example");
    // An empty url is still a stored value, so it prints as "web site: " with nothing after it
    // rather than "Not Available".
    content.description.url = QString();
    content.pairs = {{QStringLiteral("a"), QStringLiteral("b"), true}, {QStringLiteral("c"), QStringLiteral("d"), false}};
    const QString path = write(QStringLiteral("Fixture.lxdb"), content,
                               "UPDATE Desc SET Value='7' WHERE Name='showcount'");

    const DescriptionTexts texts = readDescriptionTexts(path);
    EXPECT_EQ(texts.description, description + QStringLiteral("---------------------------\n"
                                                               "Autor: O'Brien\n"
                                                               "E-mail: a@b.example\n"
                                                               "web site: \n"));
    EXPECT_EQ(texts.shortDescription, QStringLiteral("Short 'one' here"));
    EXPECT_EQ(texts.counts, QStringLiteral("Common words: 2      Active words: 7"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DescriptionPaneTest, MissingValuesAndUnreadableFilesShowNotAvailable)
{
    const QString notAvailable = QStringLiteral("---------------------------\n"
                                                "Autor: Not Available\n"
                                                "E-mail: Not Available\n"
                                                "web site: Not Available\n");
    store::VocabularyContent content;
    content.description.description = QStringLiteral("second piece only");
    // Renaming the first piece leaves the description with only a Desc_2 row.
    const QString gap = write(QStringLiteral("Gap.lxdb"), content,
                              "UPDATE Desc SET Name='Desc_2' WHERE Name='Desc_1'");
    // Removes every row except the description pieces, so author, mail, url, short description and
    // counts are all missing.
    const QString bare = write(QStringLiteral("Bare.lxdb"), content,
                               "DELETE FROM Desc WHERE Name NOT LIKE 'Desc_%'");
    // Has the vocabulary extension but plain text in place of a database.
    const QString notADatabase = env.writeFile(QStringLiteral("data/Lexamore/Voc/Text.lxdb"), "plain text, no database");
    // Never written, standing for a vocabulary deleted after the scan.
    const QString deleted = folder + QStringLiteral("Deleted.lxdb");

    // A missing first piece gives an empty description.
    EXPECT_TRUE(readDescriptionTexts(gap).description.startsWith(QStringLiteral("---")));
    for (const QString &path : {bare, notADatabase, deleted}) {
        SCOPED_TRACE(path.toStdString());
        const DescriptionTexts texts = readDescriptionTexts(path);
        if (path == bare)
            EXPECT_EQ(texts.description, QStringLiteral("second piece only") + notAvailable);
        else
            EXPECT_EQ(texts.description, notAvailable);
        EXPECT_EQ(texts.shortDescription, QStringLiteral("Not Available"));
        EXPECT_EQ(texts.counts, QStringLiteral("Common words: 0      Active words: 0"));
    }
    // The read-only open must not have brought the missing file into being.
    EXPECT_FALSE(QFile::exists(deleted)) << "a vocabulary deleted since the scan was created again";
    EXPECT_TRUE(messages.isEmpty());
}

TEST(ShownText, VeryLongTextsAreCutWithAMarkOfWhatWasLeftOut)
{
    const QString longLine = QString(1000000, u'x');
    // Each line is short, but 10000 lines of 100 characters make five times MaxShownText.
    const QString shortLines = QString(QString(99, u'y') + u'\n').repeated(10000);   // 1,000,000 characters
    const QString mark = QStringLiteral("[… %1 more characters not shown]");
    struct Row
    {
        const char *name;
        QString text;
        QString shown;
    };
    // The 10001-character line among short ones keeps 10000 characters, gets the mark 1, and the
    // next line still follows. The short lines reach the limit exactly after 2000 lines, so 800000
    // characters are marked.
    const Row rows[] = {
        {"short text stays", QStringLiteral("a\nb"), QStringLiteral("a\nb")},
        {"a line at the limit stays", QString(MaxShownLine, u'z'), QString(MaxShownLine, u'z')},
        {"one line of a million characters", longLine, QString(MaxShownLine, u'x') + mark.arg(1000000 - MaxShownLine)},
        {"a long line among short ones", QStringLiteral("a\n") + QString(MaxShownLine + 1, u'x') + QStringLiteral("\nb"),
         QStringLiteral("a\n") + QString(MaxShownLine, u'x') + mark.arg(1) + QStringLiteral("\nb")},
        {"short lines beyond the whole text's limit", shortLines,
         shortLines.left(MaxShownText) + mark.arg(1000000 - MaxShownText)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shownText(row.text), row.shown);
    }
}

TEST_F(DescriptionPaneTest, ValuesOfAMegabyteAreShownCut)
{
    store::VocabularyContent content;
    // Each value is 1,048,576 characters long.
    content.description.description = QString(1 << 20, u'd');
    content.description.shortDescription = QString(1 << 20, u's');
    content.description.author = QString(1 << 20, u'a');
    const DescriptionTexts texts = readDescriptionTexts(write(QStringLiteral("Huge.lxdb"), content));
    EXPECT_TRUE(texts.description.startsWith(QString(MaxShownLine, u'd') + QStringLiteral("[… ")));
    // The author line is "Autor: " (7 characters) plus the megabyte, so the cut at MaxShownLine
    // leaves MaxShownLine − 7 letters before the mark.
    EXPECT_TRUE(texts.description.contains(QStringLiteral("\nAutor: ") + QString(MaxShownLine - 7, u'a') + u'['));
    // Two lines cut at about MaxShownLine, plus the short lines, stay under three times that.
    EXPECT_LT(texts.description.size(), 3 * MaxShownLine);
    // The label limit applies here: 1000 letters are shown and 1,047,576 are marked.
    EXPECT_EQ(texts.shortDescription, QString(MaxShownLabel, u's')
                                          + QStringLiteral("[… %1 more characters not shown]").arg((1 << 20) - MaxShownLabel));
}

TEST_F(DescriptionPaneTest, AHotJournalIsRolledBackAndAFifoShowsNotAvailableAtOnce)
{
    store::VocabularyContent content;
    content.description.author = QStringLiteral("Old author");
    content.pairs = {{QStringLiteral("a"), QStringLiteral("b"), true}};
    const QString path = write(QStringLiteral("Crashed.lxdb"), content);
    // A program that died in the middle of its save, its changes in a hot journal.
    ASSERT_EQ(QProcess::execute(QStringLiteral(HOT_JOURNAL_WRITER), {path}), 0);
    EXPECT_TRUE(readDescriptionTexts(path).description.contains(QStringLiteral("Autor: Old author\n")));

    const QString fifo = folder + QStringLiteral("Fifo.lxdb");
    // A named pipe at a vocabulary's path; opening it for reading would wait for a writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(readDescriptionTexts(fifo).shortDescription, QStringLiteral("Not Available"));
    // The pane must answer with "Not Available" in under a second instead of waiting on the pipe.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_TRUE(messages.isEmpty());
}
