/*
 * Drives PanelVocabulary against real vocabulary files in a temporary directory, with
 * ScriptedRandom giving each choice so that the row on show can be predicted. The cases cover
 * failed opens, the uniform choice, rows that another connection changes, pairs with an empty
 * side, learned marks and the showcount write. PanelLockTest adds a helper process that holds the
 * file's lock, and refused::* helpers make the file system refuse writes; together they check that
 * marks and counts are kept and then land at the next chance.
 */
#include "panel/vocabulary/PanelVocabulary.h"
#include "panel/vocabulary/tests/VocabularyFixture.h"

#include "store/vocabulary/VocabularyFile.h"
#include "tests/support/RefusedWrites.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace panel;
using namespace panel::test;

namespace {

class PanelVocabularyTest : public ::testing::Test
{
protected:
    // Every file a case uses lives in its own temporary directory, which is removed with the
    // fixture.
    QString file(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    ScriptedRandom random;
    // Declared after random, which it holds by reference, so random is built before it and
    // outlives it.
    PanelVocabulary vocabulary{random};
};

TEST_F(PanelVocabularyTest, FailedOpensShowTheFailureTextsAndCreateNoFile)
{
    QFile garbage(file(QStringLiteral("garbage.lxdb")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' are not a database file, so the open of this path fails.
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    writeVocabulary(file(QStringLiteral("good.lxdb")), {{"a", "b"}});

    // The three ways an open fails: an empty path, a path that does not exist, and a file that is
    // not a database.
    for (const QString &path : {QString(), file(QStringLiteral("missing.lxdb")), file(QStringLiteral("garbage.lxdb"))}) {
        SCOPED_TRACE(path.toStdString());
        // A good file is opened first each time, so each failure is seen replacing an open
        // vocabulary.
        ASSERT_TRUE(vocabulary.open(file(QStringLiteral("good.lxdb"))));
        EXPECT_FALSE(vocabulary.open(path));
        EXPECT_TRUE(vocabulary.failed());
        EXPECT_FALSE(vocabulary.hasActiveRows());
        EXPECT_EQ(vocabulary.word(), QLatin1String("Cannot open the vocabulary"));
        EXPECT_EQ(vocabulary.translation(), QLatin1String("Select vocabularies in configurator."));
        // Ticks end quietly and leave the texts; learned does nothing.
        EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Error);
        EXPECT_EQ(vocabulary.word(), QLatin1String("Cannot open the vocabulary"));
        EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Ignored);
    }
    // The failed open must not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("missing.lxdb"))));
}

TEST_F(PanelVocabularyTest, TheChoiceReachesEveryRowOfALargeVocabulary)
{
    std::vector<Row> rows;
    // Rows are written in index order, so the word of the row at pick i is the number i.
    for (int i = 0; i < 40000; ++i)
        rows.push_back({QByteArray::number(i), "t" + QByteArray::number(i)});
    writeVocabulary(file(QStringLiteral("large.lxdb")), rows);

    ASSERT_TRUE(vocabulary.open(file(QStringLiteral("large.lxdb"))));
    EXPECT_EQ(vocabulary.activeCount(), 40000);
    // The last index and the values either side of 32768 show that rows past the first 32768 can
    // be reached.
    for (quint32 pick : {39999u, 0u, 32767u, 32768u}) {
        random.push(pick);
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
        EXPECT_EQ(vocabulary.word(), QString::number(pick));
        EXPECT_EQ(vocabulary.translation(), QLatin1Char('t') + QString::number(pick));
    }
}

TEST_F(PanelVocabularyTest, EachRandomValueChoosesAnotherActiveRowAlsoAfterAMark)
{
    const struct
    {
        const char *name;
        std::vector<Row> rows;
        // A third value of 0 in a Row writes that row as already learned; such rows never enter
        // the list.
        int markedPick;   // the pick whose pair is then marked learned; -1: none
    } cases[] = {
        {"one row", {{"a", "A"}}, -1},
        {"learned rows between", {{"a", "A"}, {"b", "B", 0}, {"c", "C"}, {"d", "D", 0}, {"e", "E"}}, -1},
        {"a mark in between", {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}}, 1},
        {"a mark of the last row", {{"a", "A"}, {"b", "B"}, {"c", "C"}}, 2},
        {"a mark of a pair that stands twice", {{"a", "A"}, {"b", "B"}, {"a", "A"}, {"c", "C", 0}, {"d", "D"}}, 0},
        {"a mark of the only row", {{"a", "A"}, {"b", "B", 0}}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("uniform.lxdb"));
        QFile::remove(path);
        writeVocabulary(path, c.rows);
        QStringList active;
        for (const Row &row : c.rows) {
            if (row.active)
                active.append(QString::fromUtf8(*row.text1));
        }
        ASSERT_TRUE(vocabulary.open(path));

        // One value of the source per tick, every value a row of its own, in
        // the file's order: each active row has the same chance.
        for (qsizetype v = 0; v < active.size(); ++v) {
            random.push(quint32(v));
            ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
            // The bound handed to the source is the size of the list, so learned rows take no
            // share of the chance.
            EXPECT_EQ(random.lastBound, quint32(active.size()));
            EXPECT_EQ(vocabulary.word(), active.at(v));
        }
        if (c.markedPick < 0)
            continue;

        random.push(quint32(c.markedPick));
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
        const QString marked = vocabulary.word();
        ASSERT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
        // removeAll matters when a pair stands twice. Rows a,b,a,c(learned),d give the active list
        // a,b,a,d; marking a changes two rows, so learned() counts again and two rows remain.
        active.removeAll(marked);
        EXPECT_EQ(vocabulary.activeCount(), active.size());
        // countActive reads the file on its own connection and confirms that the mark reached the
        // file.
        EXPECT_EQ(countActive(path), active.size());
        if (active.isEmpty()) {
            EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::NoActiveWords);
            continue;
        }
        QStringList shown;
        // After a single-row mark, the last rowid takes the marked slot, so the order changes. For
        // example, a,b,c,d with b marked becomes a,d,c; that is why the words are compared after
        // sorting.
        for (qsizetype v = 0; v < active.size(); ++v) {
            random.push(quint32(v));
            ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
            EXPECT_EQ(random.lastBound, quint32(active.size()));
            shown.append(vocabulary.word());
        }
        shown.sort();
        active.sort();
        EXPECT_EQ(shown, active);
    }
}

TEST_F(PanelVocabularyTest, ARowAnotherProgramTookAwayIsNeverShownAndTheListIsReadAgain)
{
    const struct
    {
        const char *name;
        // The change runs on a second connection while the panel still holds its list of rowids
        // from open().
        const char *change;   // by another program, after the panel read its list
        quint32 firstPick;    // a row the change took away
        quint32 secondPick;   // in the list read again
        const char *word;     // empty: no active words are left
        int activeAfter;
    } cases[] = {
        {"rows deleted", "DELETE FROM Data WHERE Text1 IN ('a', 'b')", 0, 1, "d", 2},
        {"rows marked learned", "UPDATE Data SET Active=0 WHERE Text1 IN ('a', 'b')", 0, 1, "d", 2},
        {"saved again with fewer rows",
         "DROP TABLE Data; CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer);"
         "INSERT INTO Data VALUES ('x', 'X', '1'), ('y', 'Y', '1')",
         3, 1, "y", 2},
        {"every row deleted", "DELETE FROM Data", 2, 0, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file(QStringLiteral("changed.lxdb"));
        QFile::remove(path);
        writeVocabulary(path, {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}});
        ASSERT_TRUE(vocabulary.open(path));
        ASSERT_EQ(vocabulary.activeCount(), 4);
        {
            // The other connection lives only in this block and is closed before the panel's tick
            // reads the file.
            PanelDatabase other;
            other.open(path);
            other.execute(c.change);
        }
        random.push(c.firstPick);
        random.push(c.secondPick);
        // Trace for "rows deleted": pick 0 finds rowid 1 gone, so the list is marked stale and
        // read again as c,d; pick 1 then shows d. For "saved again" the old rowid 4 is missing and
        // the new list is x,y.
        const auto result = vocabulary.showNextWord();
        EXPECT_EQ(vocabulary.activeCount(), c.activeAfter);
        // An empty expected word marks the case in which nothing active is left after the new
        // reading of the list.
        if (*c.word == 0) {
            EXPECT_EQ(result.outcome, PanelVocabulary::NextResult::NoActiveWords);
            continue;
        }
        ASSERT_EQ(result.outcome, PanelVocabulary::NextResult::Shown);
        EXPECT_EQ(vocabulary.word(), QLatin1String(c.word));
        EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
        // The mark lands on the list that was read again, leaving one active row fewer than the
        // tick found.
        EXPECT_EQ(countActive(path), c.activeAfter - 1);
    }
}

TEST_F(PanelVocabularyTest, EmptyAndNullSidesGoInOneStatementAndTheGoodPairShows)
{
    std::vector<Row> rows;
    for (int i = 0; i < 10000; ++i) {
        // Four kinds of incomplete pair in turn: a NULL or an empty string on either side.
        switch (i % 4) {
        case 0: rows.push_back({std::nullopt, "x"}); break;
        case 1: rows.push_back({"x", std::nullopt}); break;
        case 2: rows.push_back({"", "x"}); break;
        default: rows.push_back({"x", ""}); break;
        }
    }
    rows.push_back({"good", "pair"});
    // A row that is already learned is not active, so the single statement leaves it untouched.
    rows.push_back({"", "", 0});   // learned already: stays as it is
    const QString path = file(QStringLiteral("empty.lxdb"));
    writeVocabulary(path, rows);
    ASSERT_TRUE(vocabulary.open(path));

    QElapsedTimer timer;
    timer.start();
    // Pick 0 meets a row whose first side is NULL. That triggers one statement that marks all
    // 10000 incomplete rows, then a new reading of the list that finds only the good pair.
    random.push(0);   // an empty pair first
    const auto result = vocabulary.showNextWord();
    // Two seconds bounds the single statement; marking the rows one by one with a recount after
    // each would take far longer.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(result.outcome, PanelVocabulary::NextResult::Shown);
    EXPECT_TRUE(result.removedEmptyPairs);
    EXPECT_EQ(vocabulary.word(), QLatin1String("good"));
    EXPECT_EQ(vocabulary.translation(), QLatin1String("pair"));
    // The panel's connection ran exactly one statement for all of the empty pairs.
    EXPECT_EQ(vocabulary.database().executedStatements(), 1);
    EXPECT_EQ(vocabulary.activeCount(), 1);
    EXPECT_EQ(countActive(path), 1);

    // Learning the last pair leaves no active words.
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
    // The learned mark changed one row, the one on show, so it left the list without a recount and
    // the list is now empty.
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::NoActiveWords);
    EXPECT_EQ(vocabulary.word(), QLatin1String("Current vocabulary have"));
    EXPECT_EQ(vocabulary.translation(), QLatin1String("no active words."));
    EXPECT_FALSE(vocabulary.hasActiveRows());
    EXPECT_EQ(countActive(path), 0);
}


TEST_F(PanelVocabularyTest, OnlyEmptyPairsEndInNoActiveWords)
{
    const QString path = file(QStringLiteral("allempty.lxdb"));
    // All three rows lack a side, so the first tick marks them all and finds no active row when it
    // counts again.
    writeVocabulary(path, {{"", ""}, {std::nullopt, std::nullopt}, {"a", ""}});
    ASSERT_TRUE(vocabulary.open(path));
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::NoActiveWords);
    EXPECT_EQ(countActive(path), 0);
}

TEST_F(PanelVocabularyTest, LearnedMarksEveryRowOfThePairWhateverItHolds)
{
    const QByteArray word = QStringLiteral("l'été \"chaud\", 日本").toUtf8();
    const QString path = file(QStringLiteral("learn.lxdb"));
    // Rows 0 and 1 hold the same pair and row 2 holds the same word with another translation; the
    // last row's text is SQL that must be stored and matched as plain text.
    writeVocabulary(path, {{word, "it's"}, {word, "it's"}, {word, "other"}, {"x'); DROP TABLE Data; --", "y"}});
    ASSERT_TRUE(vocabulary.open(path));

    random.push(0);
    ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    EXPECT_EQ(vocabulary.word(), QString::fromUtf8(word));
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
    // Two rows changed, so learned() counted again: row 2 and the last row are what is left.
    EXPECT_EQ(vocabulary.activeCount(), 2);
    EXPECT_EQ(countActive(path), 2);

    // In the recounted list, in query order, index 1 is the row whose text is SQL.
    random.push(1);
    ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    EXPECT_EQ(vocabulary.word(), QLatin1String("x'); DROP TABLE Data; --"));
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
    // The table still exists and one row is left, so the SQL text was matched as data and never
    // run.
    EXPECT_EQ(countActive(path), 1);
}

TEST_F(PanelVocabularyTest, ShowCountIsWrittenOnlyForAnOpenVocabulary)
{
    const QString path = file(QStringLiteral("count.lxdb"));
    // Seven active rows and one learned row, so showcount must read 7, not 8.
    std::vector<Row> rows(7, Row{"a", "b"});
    rows.push_back({"c", "d", 0});
    writeVocabulary(path, rows);
    ASSERT_TRUE(vocabulary.open(path));
    EXPECT_TRUE(vocabulary.writeShowCount());
    EXPECT_EQ(showCount(path), "7");

    EXPECT_FALSE(vocabulary.open(file(QStringLiteral("missing.lxdb"))));
    // With no vocabulary open, writeShowCount does nothing and reports true. The earlier file
    // keeps its 7, and the missing file is still not created.
    EXPECT_TRUE(vocabulary.writeShowCount());
    EXPECT_EQ(showCount(path), "7");
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("missing.lxdb"))));
}

TEST_F(PanelVocabularyTest, ARowWithoutTheTextColumnsEndsTheChoiceQuietly)
{
    const QString path = file(QStringLiteral("odd.lxdb"));
    {
        writeVocabulary(path, {});
        PanelDatabase db;
        db.open(path);
        // The table keeps Active but lacks Text1 and Text2, so the rowid list can be read while
        // PairQuery fails.
        db.execute("DROP TABLE Data; CREATE TABLE Data (Word Text, Active Integer); INSERT INTO Data VALUES ('a', 1);");
    }
    ASSERT_TRUE(vocabulary.open(path));
    // The failing read throws a DatabaseError, which ends the tick with Error rather than a crash.
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Error);
}

// Another program holding the file, as the store's lock holder does.
class PanelLockTest : public PanelVocabularyTest
{
protected:
    void SetUp() override
    {
        path = file(QStringLiteral("locked.lxdb"));
        writeVocabulary(path, {{"one", "eins"}, {"two", "zwei"}});
        // Every write wait in these cases is bounded by 400 ms, so a lock that is held costs at
        // most that much.
        platform::setLockWaitBound(Wait);
    }

    void hold(int milliseconds, const char *lock = "exclusive")
    {
        // The helper holds the given kind of lock on the file for the given time.
        holder.start(QStringLiteral(LOCK_HOLDER), {path, QString::fromLatin1(lock), QString::number(milliseconds)});
        ASSERT_TRUE(holder.waitForReadyRead(10000));
        // Waiting for the "locked" line makes sure the lock is in place before the test goes on.
        ASSERT_EQ(holder.readLine().trimmed(), "locked");
    }

    void release()
    {
        // Killing the helper ends its lock at once.
        holder.kill();
        holder.waitForFinished(5000);
    }

    void TearDown() override
    {
        release();
        // The default bound is restored so that later cases do not inherit the 400 ms wait.
        platform::setLockWaitBound(platform::DefaultLockWait);
    }

    static constexpr std::chrono::milliseconds Wait{400};

    QString path;
    QProcess holder;
};

TEST_F(PanelLockTest, AStartUnderALockShowsNothingAtOnceAndThePairOnceTheFileIsFree)
{
    hold(30000);
    QElapsedTimer timer;
    timer.start();
    // Counting met the lock while the file was already open, so open() reports success and shows
    // nothing.
    EXPECT_TRUE(vocabulary.open(path));
    EXPECT_FALSE(vocabulary.failed());
    EXPECT_TRUE(vocabulary.waitingForFile());
    EXPECT_FALSE(vocabulary.hasActiveRows());
    EXPECT_EQ(vocabulary.word(), QString());
    // The tick counts again, meets the lock again and ends with Error.
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Error);
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Ignored);
    // The open, the tick and learned() finish within a second together, even though the holder
    // keeps the lock for 30 seconds.
    EXPECT_LT(timer.elapsed(), 1000);

    release();
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    EXPECT_FALSE(vocabulary.waitingForFile());
    EXPECT_EQ(vocabulary.word(), QLatin1String("one"));
}

// A mark or a count another program's lock keeps out past the wait is kept:
// its pair is not chosen again, and both land at the next chance once the
// file is free.
TEST_F(PanelLockTest, AMarkAndTheCountALockKeepsOutAreKeptUntilTheyLand)
{
    struct Case
    {
        const char *lock;
        const char *shownMeanwhile;   // nothing can be read under an exclusive lock
    };
    // Shared and reserved locks still let the panel read, so it shows two; an exclusive lock stops
    // reads, so nothing is on show.
    for (const Case &c : {Case{"shared", "two"}, Case{"reserved", "two"}, Case{"exclusive", ""}}) {
        SCOPED_TRACE(c.lock);
        QFile::remove(path);
        writeVocabulary(path, {{"one", "eins"}, {"two", "zwei"}});
        PanelVocabulary vocabulary(random);
        ASSERT_TRUE(vocabulary.open(path));
        random.push(0);
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
        ASSERT_EQ(vocabulary.word(), QLatin1String("one"));
        hold(30000, c.lock);

        QElapsedTimer timer;
        timer.start();
        // Nothing else was kept yet, so the mark waited the full lockWaitBound of 400 ms; the
        // timer checks that it waited about that long.
        EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Kept);
        EXPECT_GE(timer.elapsed(), Wait.count() - 50);
        EXPECT_LT(timer.elapsed(), Wait.count() + 2000);
        // Kept writes are not empty, so the count is only kept behind the mark.
        EXPECT_FALSE(vocabulary.writeShowCount());   // it follows the mark
        for (quint32 pick : {0u, 1u}) {
            random.push(pick);
            // Under the exclusive lock the pair read fails, and because the pair on show has its
            // mark kept, the texts are cleared.
            vocabulary.showNextWord();
            EXPECT_EQ(vocabulary.word(), QLatin1String(c.shownMeanwhile));
        }
        EXPECT_TRUE(vocabulary.hasKeptWrites());

        release();
        // The tick first writes the kept mark and count; a landed write marks the list stale, so
        // the recount holds only two.
        EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
        EXPECT_EQ(vocabulary.word(), QLatin1String("two"));
        EXPECT_FALSE(vocabulary.hasKeptWrites());
        EXPECT_EQ(countActive(path), 1);
        EXPECT_EQ(showCount(path), "1");
    }
}

// A file system that refuses the writes is met like a lock that never ends:
// on a full tmpfs where the test may mount one, and under a file-size limit.
TEST_F(PanelVocabularyTest, AMarkAndTheCountTheFileSystemRefusesAreKeptUntilTheyLand)
{
    struct Refusal
    {
        const char *name;
        bool fullDisk;
    };
    for (const Refusal &row : {Refusal{"file-size limit", false}, Refusal{"full file system", true}}) {
        SCOPED_TRACE(row.name);
        // The helper mounts a small file system in the test directory where it can; unmounted, the
        // full-disk case is skipped.
        refused::FullFileSystem disk(file(QStringLiteral("disk-%1").arg(int(row.fullDisk))));
        if (row.fullDisk && !disk.mounted())
            continue;
        const QString path = disk.folder() + QStringLiteral("/refused.lxdb");
        writeVocabulary(path, {{"one", "eins"}, {"two", "zwei"}});
        PanelVocabulary vocabulary(random);
        ASSERT_TRUE(vocabulary.open(path));
        random.push(0);
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
        {
            // The size limit lives only in this block, so writes are allowed again once it ends.
            std::unique_ptr<refused::FileSizeLimit> limit;
            if (row.fullDisk)
                disk.fill();
            else
                limit = std::make_unique<refused::FileSizeLimit>(0);
            // A refused write is treated like a lock that never ends: the mark is kept and its
            // pair leaves the choice.
            EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Kept);
            EXPECT_FALSE(vocabulary.writeShowCount());
            random.push(0);
            vocabulary.showNextWord();
            EXPECT_EQ(vocabulary.word(), QLatin1String("two"));
            // A further 200 ms try still fails and stores the refusal's reason with the kept
            // writes.
            vocabulary.writeKept(platform::LockWait(std::chrono::milliseconds(200)));
            ASSERT_EQ(vocabulary.keptWrites().size(), 1);
            EXPECT_TRUE(vocabulary.keptWrites()[0].startsWith(path + QStringLiteral(": 1 learned mark and the count")));
            if (row.fullDisk) {
                EXPECT_TRUE(vocabulary.keptWrites()[0].endsWith(QStringLiteral("(There is not enough space on the disk)")))
                    << qPrintable(vocabulary.keptWrites()[0]);
            }
            // Room is made before the next tick, which then writes the kept mark and count.
            disk.makeRoom();
        }
        vocabulary.showNextWord();
        EXPECT_FALSE(vocabulary.hasKeptWrites());
        EXPECT_EQ(countActive(path), 1);
        EXPECT_EQ(showCount(path), "1");
    }
}

TEST_F(PanelLockTest, KeptWritesFollowASwitchAndAreSaidWhenTheLockNeverEnds)
{
    const QString other = file(QStringLiteral("other.lxdb"));
    writeVocabulary(other, {{"x", "y"}, {"z", "w"}});
    ASSERT_TRUE(vocabulary.open(path));
    random.push(0);
    ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    hold(30000, "shared");   // a table viewer left open
    // Nothing was kept before, so this first mark waits out the whole 400 ms before it is kept.
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Kept);
    ASSERT_EQ(vocabulary.word(), QLatin1String("one"));
    vocabulary.showNextWord();
    ASSERT_EQ(vocabulary.word(), QLatin1String("two"));

    // While a mark is kept, the next one tries only briefly.
    QElapsedTimer timer;
    timer.start();
    // The second mark finds a kept write, so it waits only shortTry, min(20, 400) = 20 ms.
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Kept);
    EXPECT_LT(timer.elapsed(), Wait.count() - 100);
    // Both rows left the choice as their marks were kept, so the list is empty.
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::NoActiveWords);
    EXPECT_FALSE(vocabulary.hasActiveRows());

    // The switch leaves them kept; the other file is written as usual.
    EXPECT_FALSE(vocabulary.writeShowCount());
    // switchTo keeps the path's writes, now as the second entry, because the front entry held
    // writes.
    ASSERT_TRUE(vocabulary.open(other));
    random.push(1);
    ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    // The other file is not locked, so its mark lands at once.
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
    EXPECT_EQ(countActive(other), 1);

    // One try over every file; the locked path keeps its two marks and its count, with the reason.
    vocabulary.writeKept(platform::LockWait(Wait));
    EXPECT_EQ(vocabulary.keptWrites(),
              QStringList{path + QStringLiteral(": 2 learned marks and the count of active words (another program "
                                                "holds the file)")});
    release();
    // The tick tries all kept files; the path's writes land and its emptied entry is forgotten.
    vocabulary.showNextWord();
    EXPECT_FALSE(vocabulary.hasKeptWrites());
    EXPECT_EQ(countActive(path), 0);
    EXPECT_EQ(showCount(path), "0");
}

// Kept marks leave the choice without growing its query: with 2,000 of them
// under a held shared lock, read again from the file, the panel keeps
// choosing among the other pairs, and the marks all land once the lock ends.
TEST_F(PanelLockTest, TwoThousandKeptMarksLeaveTheChoiceWorkingAndLandOnceTheLockEnds)
{
    constexpr int Marks = 2000, Others = 50;
    std::vector<Row> rows;
    for (int i = 0; i < Marks + Others; ++i)
        rows.push_back({"word " + QByteArray::number(i), "Wort " + QByteArray::number(i)});
    QFile::remove(path);
    writeVocabulary(path, rows);
    // With a bound of 0, the first mark fails at once, and later tries use shortTry = min(20, 0) =
    // 0 ms.
    platform::setLockWaitBound(std::chrono::milliseconds(0));   // every write under the lock fails at once
    ASSERT_TRUE(vocabulary.open(path));
    hold(60000, "shared");

    QSet<QString> learned;
    for (quint32 i = 0; i < Marks; ++i) {
        random.push(i * 7919);
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown) << i;
        // A pair whose mark was kept never comes back, because learned() took its row out of the
        // list.
        ASSERT_FALSE(learned.contains(vocabulary.word())) << i;
        ASSERT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Kept) << i;
        learned.insert(vocabulary.word());
    }
    // The list read anew holds every row the file has active.
    ASSERT_TRUE(vocabulary.open(path));
    // After the same path is opened again, the list holds all 2050 active rows; kept rows drop out
    // as they are met, until one of the 50 others shows.
    for (quint32 i = 0; i < 100; ++i) {
        random.push(i * 104729);
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown) << i;
        EXPECT_FALSE(learned.contains(vocabulary.word())) << vocabulary.word().toStdString();
    }
    EXPECT_TRUE(vocabulary.hasKeptWrites());
    // Under the lock no mark has landed, so the file still has every row active.
    EXPECT_EQ(countActive(path), Marks + Others);

    release();
    // They land on the window's thread: many to a statement, not one sync each.
    QElapsedTimer landing;
    landing.start();
    // This one tick writes all 2000 kept marks, many to a statement, well within a second.
    EXPECT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    EXPECT_LT(landing.elapsed(), 1000);
    EXPECT_FALSE(vocabulary.hasKeptWrites());
    EXPECT_EQ(countActive(path), Others);
}

TEST_F(PanelVocabularyTest, AMarkThatChangesNoRowIsAnError)
{
    const QString path = file(QStringLiteral("changed.lxdb"));
    writeVocabulary(path, {{"one", "eins"}});
    ASSERT_TRUE(vocabulary.open(path));
    ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    {
        // Another program rewrote the pair meanwhile.
        PanelDatabase other;
        other.open(path);
        // Text1 no longer holds the stored text of the pair on show, so the learned statement
        // changes no row.
        other.execute("UPDATE Data SET Text1='uno'");
    }
    EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Error);
    // The error leaves the pair on show and active in the file.
    EXPECT_EQ(vocabulary.word(), QLatin1String("one"));
    EXPECT_EQ(countActive(path), 1);
}

TEST_F(PanelVocabularyTest, PairsOfEveryStorageTypeAreShownAndMarkedLikeText)
{
    const struct
    {
        const char *values;   // Text1, Text2 as SQL
        const char *word;
        const char *translation;
    } cases[] = {
        {"12345, 678", "12345", "678"},
        {"x'626c6f62', x'6b6c6563'", "blob", "klec"},
        {"CAST(x'6e756c00746169' AS TEXT), 'x'", "nultai", "x"},
        {"1.5, 'it''s'", "1.5", "it's"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.values);
        const QString path = file(QStringLiteral("types.lxdb"));
        QFile::remove(path);
        writeVocabulary(path, {});
        {
            PanelDatabase db;
            db.open(path);
            // The columns have no declared type, so each value keeps its own storage class:
            // integer, blob, text holding a NUL, or real.
            db.execute("DROP TABLE Data; CREATE TABLE Data (Text1, Text2, Active);"
                       "INSERT INTO Data VALUES (" + QByteArray(c.values) + ", 1), ('other', 'pair', 1)");
        }
        ASSERT_TRUE(vocabulary.open(path));
        ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
        EXPECT_EQ(vocabulary.word(), QLatin1String(c.word));
        EXPECT_EQ(vocabulary.translation(), QLatin1String(c.translation));
        // The mark matches the stored value as it was read, whatever type it has, so exactly one
        // row leaves.
        EXPECT_EQ(vocabulary.learned(), PanelVocabulary::LearnResult::Done);
        EXPECT_EQ(countActive(path), 1);
        // Closing the file lets the next case remove it and write it anew.
        vocabulary.close();
    }
}

TEST_F(PanelVocabularyTest, AHotJournalIsRolledBackAndAFifoIsRefusedAtOnce)
{
    const QString path = file(QStringLiteral("crashed.lxdb"));
    writeVocabulary(path, {{"old", "alt"}});
    // The helper leaves the file with a hot journal and exits with 0.
    ASSERT_EQ(QProcess::execute(QStringLiteral(HOT_JOURNAL_WRITER), {path}), 0);
    ASSERT_TRUE(vocabulary.open(path));
    ASSERT_EQ(vocabulary.showNextWord().outcome, PanelVocabulary::NextResult::Shown);
    // The old pair shows and one row is counted, so the journal was rolled back on open.
    EXPECT_EQ(vocabulary.word(), QLatin1String("old"));
    EXPECT_EQ(vocabulary.activeCount(), 1);

    const QString fifo = file(QStringLiteral("fifo.lxdb"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    // The timer shows that the open refused the FIFO without blocking on it.
    EXPECT_FALSE(vocabulary.open(fifo));
    EXPECT_EQ(vocabulary.word(), QLatin1String("Cannot open the vocabulary"));
    EXPECT_LT(timer.elapsed(), 1000);
}

} // namespace
