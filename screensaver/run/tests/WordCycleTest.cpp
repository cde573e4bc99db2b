/*
 * Tests WordCycle and SaverVocabulary against a vocabulary database file that CycleFixture writes
 * and reads back. The tests cover which pairs are read, dropped and shown, and how F8's learned
 * marks and the show count written at the close reach the Data and Desc tables. They also cover
 * what happens when another program's lock (held by a helper process) or a file system that
 * refuses writes keeps those writes out: the writes are kept, retried on later draws, and reported
 * through unwritten() at the close. Further tests cover keys, pointer moves, pause, speech setup,
 * colour schemes and picture choice. The values in draws and settingsDraws are taken in order by
 * the choices the cycle makes, as the comments at each list show; tick advances the animation, and
 * storedRows and storedShowCount read the file back.
 */
#include "screensaver/run/tests/CycleFixture.h"

#include "platform/LockWait.h"
#include "store/vocabulary/tests/HelperProcess.h"
#include "tests/support/RefusedWrites.h"
#include "tests/jpeg/TestJpeg.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QThreadPool>

#include <functional>
#include <tuple>

#include <sys/stat.h>

using namespace saver;
using namespace saver::test;

namespace {

// Builds a VocabularyPair from UTF-8 literals. active defaults to true, so a pair is a candidate
// for showing unless the call says otherwise.
store::VocabularyPair pair(const char *text1, const char *text2, bool active = true)
{
    return {QString::fromUtf8(text1), QString::fromUtf8(text2), active};
}

// The text shown on both sides when no active pair is left; tests compare WordText and TransText
// against it.
const QString NoWords = SaverVocabulary::NoWordsMessage();

} // namespace

TEST_F(CycleFixture, PairsWithAnEmptyOrUndecodableSideAreMarkedLearnedAndNeverShown)
{
    // The pairs with an empty side go in beside a good one. The raw inserts below bypass
    // writeVocabulary, so the bytes are stored exactly as written.
    writeVocabulary({pair("", "no word"), pair("no translation", ""), pair("good", "gut")});
    // A cut two-byte sequence, and a four-byte one that is whole.
    execute("INSERT INTO Data VALUES(CAST(X'6361C3' AS TEXT), 'cut', '1')");
    execute("INSERT INTO Data VALUES(CAST(X'F09F9880' AS TEXT) || ' smile', 'grin', '1')");
    // The empty sides were marked before the pairs were read. The entry kind,
    // then the pairs: the cut one, then the last of what is left.
    draws = {0, 1, 1};
    // Of the three pairs read (good, cut, smile), the first pair draw of 1 picks the cut one,
    // which cannot be decoded and is dropped; the second draw of 1 then picks the smile pair from
    // good and smile.
    WordCycle &c = start();

    EXPECT_EQ(c.vocabulary().WordText(), QString::fromUtf8("\xf0\x9f\x98\x80 smile"));
    EXPECT_EQ(c.vocabulary().TransText(), QStringLiteral("grin"));
    // Two rows are left, because the shown pair stays in Rows after it is drawn.
    EXPECT_EQ(c.vocabulary().Rows().size(), 2);
    // Each dropped pair is stored with Active '0' in its place in the file, while the good pair
    // and the shown pair keep '1'.
    EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"", "no word", "0"},
                                                    {"no translation", "", "0"},
                                                    {"good", "gut", "1"},
                                                    {"ca\xc3", "cut", "0"},
                                                    {"\xf0\x9f\x98\x80 smile", "grin", "1"}}));
    // Only the word shown is spoken.
    ASSERT_EQ(speechLog.spoken().size(), 1u);
    EXPECT_TRUE(speechLog.spoken().front().startsWith(QString::fromUtf8("\xf0\x9f\x98\x80 smile.")));
    // Dropped pairs are handled quietly, with no message shown.
    EXPECT_TRUE(messages.empty());
}

TEST_F(CycleFixture, EmptyAndNullSidesAreMarkedInOneGoAndTheCountMatchesTheFile)
{
    // The pair with both sides empty is inactive already and must stay '0'.
    writeVocabulary({pair("good", "gut"), pair("", "", false), pair("", "kein Wort")});
    // NULL sides count as empty, and an Active stored as the number 1 (next insert) counts as
    // active just like the text '1'.
    execute("INSERT INTO Data VALUES('no translation', NULL, '1')");
    execute("INSERT INTO Data VALUES(NULL, 'no word', 1)");
    execute("INSERT INTO Data VALUES(NULL, NULL, '1')");
    execute("INSERT INTO Data VALUES('good', 'gut', '1')");
    WordCycle &c = start();

    // Read once, after the mark: only the good pairs come in.
    EXPECT_EQ(c.vocabulary().Rows(), (QByteArrayList{"good,gut", "good,gut"}));
    EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("good"));
    // storedRows shows the NULL sides as empty strings, and each of those rows is now marked '0'.
    EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"good", "gut", "1"},
                                                    {"", "", "0"},
                                                    {"", "kein Wort", "0"},
                                                    {"no translation", "", "0"},
                                                    {"", "no word", "0"},
                                                    {"", "", "0"},
                                                    {"good", "gut", "1"}}));
    c.FormClose();
    // The count written at the close is the number of active pairs left: the two good rows,
    // matching the '1' rows in the file.
    EXPECT_EQ(storedShowCount(), QStringLiteral("2"));
}

TEST_F(CycleFixture, AMarkTheFileDoesNotTakeKeepsThePairOnShow)
{
    writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
    WordCycle &c = start();
    // Reaches OnShow so that F8 acts on a pair that is fully shown.
    tickUntilOnShow();
    // The file changed under the saver: no table to mark the pair in.
    execute("ALTER TABLE Data RENAME TO Gone");

    // F8 still reports Handled, but the mark fails, so the pair stays in Rows, stays on screen and
    // keeps its translation box.
    EXPECT_EQ(c.FormKeyDown(Qt::Key_F8), WordCycle::KeyAnswer::Handled);
    EXPECT_EQ(c.vocabulary().Rows().size(), 2);
    EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("one"));
    EXPECT_EQ(c.animation().animState(), AnimState::OnShow);
    EXPECT_FALSE(c.transLayer().paintRect().isEmpty());
}

TEST_F(CycleFixture, TheSaversWritesWaitForAnotherProgramsLockButNotForever)
{
    writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
    const QString holder = QStringLiteral(LOCK_HOLDER);
    // Always draws index 0, so the first remaining pair is taken.
    const auto first = [](int) { return 0; };
    // A wait bound of 4 s, longer than the helper's 1 s hold, so the write lands once the lock is
    // released.
    SaverVocabulary patient(first, std::chrono::milliseconds(4000));
    patient.open(vocabularyPath());
    patient.drawPair();
    {
        // Another program in the middle of its save, for a second.
        HelperProcess saving;
        // The helper holds a reserved lock for 1000 ms and prints "locked" once it has it, so the
        // learnCurrent below is sure to meet the lock.
        ASSERT_TRUE(saving.startAndWaitFor(holder, {vocabularyPath(), QStringLiteral("reserved"), QStringLiteral("1000")},
                                           "locked"));
        // learnCurrent returns true after waiting; the mark has landed and "one" has left Rows.
        EXPECT_TRUE(patient.learnCurrent());
        ASSERT_TRUE(saving.process.waitForFinished(5000));
    }
    EXPECT_EQ(patient.Rows(), QByteArrayList{"two,zwei"});

    // The count at the close waits as well.
    {
        HelperProcess saving;
        ASSERT_TRUE(saving.startAndWaitFor(holder, {vocabularyPath(), QStringLiteral("reserved"), QStringLiteral("1000")},
                                           "locked"));
        // The count written at the close also waits out the second hold, so nothing is reported as
        // unwritten.
        patient.close();
        ASSERT_TRUE(saving.process.waitForFinished(5000));
    }
    // One active pair (two) was left.
    EXPECT_EQ(storedShowCount(), QStringLiteral("1"));
    EXPECT_EQ(patient.unwritten(), QString());
}

// A mark or a count another program's lock keeps out past the wait is kept:
// the pair leaves, the next pairs try again briefly, the close once more.
TEST_F(CycleFixture, WritesALockKeepsOutAreKeptUntilTheyLandOrSaidAtTheClose)
{
    const QString holder = QStringLiteral(LOCK_HOLDER);
    const auto first = [](int) { return 0; };
    for (const bool lockEnds : {true, false}) {
        SCOPED_TRACE(lockEnds);
        writeVocabulary({pair("one", "eins"), pair("two", "zwei"), pair("three", "drei")});
        // A bound of 300 ms, far below the reader's 30 s shared lock, so each write in this loop
        // times out unless the reader is killed.
        SaverVocabulary vocabulary(first, std::chrono::milliseconds(300));
        vocabulary.open(vocabularyPath());
        vocabulary.drawPair();
        HelperProcess reader;   // a table viewer left open
        ASSERT_TRUE(reader.startAndWaitFor(holder, {vocabularyPath(), QStringLiteral("shared"), QStringLiteral("30000")},
                                           "locked"));
        QElapsedTimer timer;
        timer.start();
        // learnCurrent still reports true: the mark is kept in memory and the pair leaves Rows.
        EXPECT_TRUE(vocabulary.learnCurrent());
        // The first kept write waited out the whole bound; 250 leaves some slack for the timer.
        EXPECT_GE(timer.elapsed(), 250);
        EXPECT_EQ(vocabulary.Rows(), (QByteArrayList{"two,zwei", "three,drei"}));
        // While a mark is kept, the next ones try only briefly.
        timer.restart();
        vocabulary.drawPair();
        EXPECT_TRUE(vocabulary.learnCurrent());
        vocabulary.drawPair();
        // The second mark and the next draw try only briefly, so together they take less than one
        // full bound.
        EXPECT_LT(timer.elapsed(), 250);
        EXPECT_EQ(vocabulary.WordText(), QStringLiteral("three"));
        // The file still has all three pairs active, because both marks are only kept in memory.
        EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"one", "eins", "1"}, {"two", "zwei", "1"}, {"three", "drei", "1"}}));

        if (lockEnds) {
            reader.process.kill();
            ASSERT_TRUE(reader.process.waitForFinished(5000));
            // With the lock gone, this draw writes both kept marks in one go.
            vocabulary.drawPair();
            EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"one", "eins", "0"}, {"two", "zwei", "0"}, {"three", "drei", "1"}}));
        }
        vocabulary.close();
        if (lockEnds) {
            EXPECT_EQ(storedShowCount(), QStringLiteral("1"));
            EXPECT_EQ(vocabulary.unwritten(), QString());
        } else {
            // The lock never ended, so the file keeps the count writeVocabulary saved, and
            // unwritten names the path, the two marks, the count and the reason.
            EXPECT_EQ(storedShowCount(), QStringLiteral("3"));   // as saved
            EXPECT_EQ(vocabulary.unwritten(), vocabularyPath()
                      + QStringLiteral(": 2 learned marks and the count of active words (another program holds the file)"));
        }
    }
}

// A file system that refuses the writes (a file-size limit stands in for a
// full disk here) is met like a lock that never ends: the marks and the count
// are kept, land once there is room, or are said with the reason at the close.
TEST_F(CycleFixture, WritesTheFileSystemRefusesAreKeptUntilTheyLandOrSaidAtTheClose)
{
    const auto first = [](int) { return 0; };
    for (const bool roomComes : {true, false}) {
        SCOPED_TRACE(roomComes);
        writeVocabulary({pair("one", "eins"), pair("two", "zwei"), pair("three", "drei")});
        SaverVocabulary vocabulary(first, std::chrono::milliseconds(300));
        vocabulary.open(vocabularyPath());
        vocabulary.drawPair();
        // While full lives, the file system refuses the saver's writes to the file.
        auto full = std::make_unique<refused::FileSizeLimit>(0);
        EXPECT_TRUE(vocabulary.learnCurrent());
        // hasKeptWrites shows that the refused mark is held for later.
        EXPECT_TRUE(vocabulary.hasKeptWrites());
        EXPECT_EQ(vocabulary.Rows(), (QByteArrayList{"two,zwei", "three,drei"}));
        vocabulary.drawPair();
        EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"one", "eins", "1"}, {"two", "zwei", "1"}, {"three", "drei", "1"}}));
        if (roomComes) {
            full.reset();
            // With room back, this draw writes the kept mark; only "one" goes to '0', since only
            // one mark was made.
            vocabulary.drawPair();
            EXPECT_FALSE(vocabulary.hasKeptWrites());
            EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"one", "eins", "0"}, {"two", "zwei", "1"}, {"three", "drei", "1"}}));
        }
        vocabulary.close();
        // Released only after the close, so that when roomComes is false the close's own writes
        // meet the refusal.
        full.reset();
        if (roomComes) {
            // Two active pairs are left after one mark.
            EXPECT_EQ(storedShowCount(), QStringLiteral("2"));
            EXPECT_EQ(vocabulary.unwritten(), QString());
        } else {
            EXPECT_EQ(storedShowCount(), QStringLiteral("3"));
            // The reason after "(" comes from the file system and is not fixed here, so only the
            // start of the message is compared.
            EXPECT_TRUE(vocabulary.unwritten().startsWith(vocabularyPath()
                                                          + QStringLiteral(": 1 learned mark and the count of active words (")))
                << qPrintable(vocabulary.unwritten());
            // The refused mark never reached the file.
            EXPECT_EQ(storedRows()[0].active, "1");
        }
    }
}

// F8 under a lock waits the bound; the close that follows does not wait it
// again, and every end write the file system refuses is said.
TEST_F(CycleFixture, TheEndWritesAfterAMarkALockKeptOutShareOneWait)
{
    using namespace std::chrono_literals;
    // Sets the shared lock-wait bound to 600 ms; it is restored to the default after the timing
    // check.
    platform::setLockWaitBound(600ms);
    writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
    WordCycle &c = start();
    HelperProcess reader;
    ASSERT_TRUE(reader.startAndWaitFor(QStringLiteral(LOCK_HOLDER),
                                       {vocabularyPath(), QStringLiteral("shared"), QStringLiteral("30000")}, "locked"));
    const QByteArray config = configText();
    QElapsedTimer timer;
    timer.start();
    // F8 waits the 600 ms bound under the shared lock and keeps the mark.
    c.FormKeyDown(Qt::Key_F8);
    {
        const refused::FileSizeLimit full(0);
        // The close runs under both the lock and a refusing file system. Its writes must not wait
        // the bound again, which keeps the total under 1000 ms instead of the 1200 ms that two
        // waits would take.
        c.FormClose();
    }
    EXPECT_LT(timer.elapsed(), 1000);
    platform::setLockWaitBound(platform::DefaultLockWait);
    // Two reports: the kept mark for the vocabulary, and SayText refused for config.ini.
    ASSERT_EQ(c.unwrittenAtClose().size(), 2);
    EXPECT_TRUE(c.unwrittenAtClose()[0].startsWith(vocabularyPath() + QStringLiteral(": 1 learned mark")));
    EXPECT_EQ(c.unwrittenAtClose()[1], dataFolder + QStringLiteral("config.ini: SayText (There is not enough space on the disk)"));
    // config.ini is unchanged on disk, because its write was refused.
    EXPECT_EQ(configText(), config);
}

TEST_F(CycleFixture, AFirstReadUnderALockIsTriedAgainUntilTheWordsCome)
{
    writeVocabulary({pair("one", "eins")});
    HelperProcess saving;   // a builder's save
    ASSERT_TRUE(saving.startAndWaitFor(QStringLiteral(LOCK_HOLDER),
                                       {vocabularyPath(), QStringLiteral("exclusive"), QStringLiteral("800")}, "locked"));
    WordCycle &c = start();
    // The exclusive hold made the first read fail, so the cycle shows the no-words text while it
    // waits for the file.
    EXPECT_TRUE(c.vocabulary().waitingForFile());
    EXPECT_EQ(c.vocabulary().WordText(), NoWords);
    QElapsedTimer timer;
    timer.start();
    // retryRead is called every 100 ms while it returns true, for at most 5 s; it stops once the
    // words have been read.
    while (c.retryRead() && timer.elapsed() < 5000)
        QThread::msleep(100);
    EXPECT_FALSE(c.vocabulary().waitingForFile());
    EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("one"));
    // The first word then starts entering, as it does at a normal start.
    EXPECT_EQ(c.animation().animState(), AnimState::WordEntering);
}

TEST_F(CycleFixture, EmptySidesMetUnderALockAreMarkedLaterOrStillCounted)
{
    const QString holder = QStringLiteral(LOCK_HOLDER);
    const auto first = [](int) { return 0; };
    for (const bool releasedBeforeTheDraw : {false, true}) {
        SCOPED_TRACE(releasedBeforeTheDraw);
        writeVocabulary({pair("", "no word"), pair("no translation", ""), pair("good", "gut")});
        // A bound of 3 s, long enough to outlast the helper's 700 ms hold when the release comes
        // during the draw.
        SaverVocabulary vocabulary(first, std::chrono::milliseconds(3000));
        {
            // Another program in the middle of its save while the saver starts:
            // the pairs can be read, the mark at the start fails.
            HelperProcess saving;
            ASSERT_TRUE(saving.startAndWaitFor(holder, {vocabularyPath(), QStringLiteral("reserved"),
                                                        QStringLiteral("700")}, "locked"));
            // A reserved lock still allows reading, so all three pairs come in, but marking the
            // empty sides at the open fails.
            vocabulary.open(vocabularyPath());
            ASSERT_EQ(vocabulary.Rows().size(), 3);
            // Either the lock ends before the draw, so the draw can write the kept mark, or it
            // ends after the draw, so the draw meets the lock.
            if (releasedBeforeTheDraw) {
                ASSERT_TRUE(saving.process.waitForFinished(5000));
                vocabulary.drawPair();
            } else {
                vocabulary.drawPair();
                ASSERT_TRUE(saving.process.waitForFinished(5000));
            }
        }
        // The draw skips the pairs with an empty side, whatever the state of the lock.
        EXPECT_EQ(vocabulary.WordText(), QStringLiteral("good"));
        EXPECT_EQ(vocabulary.Rows(), QByteArrayList{"good,gut"});
        vocabulary.close();
        // Marked in one statement once the file was free; otherwise still
        // active there, and so in the count.
        const QByteArray dropped = releasedBeforeTheDraw ? "0" : "1";
        EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"", "no word", dropped},
                                                        {"no translation", "", dropped},
                                                        {"good", "gut", "1"}}));
        // The count is 1 if the empty pairs were marked, and 3 otherwise, since they are still
        // active in the file.
        EXPECT_EQ(storedShowCount(), releasedBeforeTheDraw ? QStringLiteral("1") : QStringLiteral("3"));
    }
}

TEST_F(CycleFixture, PairsOfEveryStorageTypeAreMarkedAndAMarkThatChangesNoRowFails)
{
    const auto first = [](int) { return 0; };
    // Each row gives SQL values for Text1 and Text2 of some storage type, and the word as it is
    // shown.
    const struct
    {
        const char *value;
        const char *word;   // as shown
    } values[] = {
        {"12345, 678", "12345"},
        {"x'626c6f62', x'6b6c6563'", "blob"},
        {"CAST(x'6e756c00746169' AS TEXT), 'x'", "nultai"},   // whole, the NUL dropped
        {"1.5, 'it''s'", "1.5"},
    };
    for (const auto &[value, word] : values) {
        SCOPED_TRACE(value);
        writeVocabulary({pair("other", "pair")});
        // The columns are declared without types, so SQLite keeps each value in its own storage
        // class: integer, blob, real or text.
        execute("DROP TABLE Data; CREATE TABLE Data (Text1, Text2, Active); INSERT INTO Data VALUES ("
                + QByteArray(value) + ", 1), ('other', 'pair', 1)");
        SaverVocabulary vocabulary(first);
        vocabulary.open(vocabularyPath());
        vocabulary.drawPair();
        // With index 0 always drawn and the odd row inserted first, the odd row is the one on
        // show.
        ASSERT_NE(vocabulary.WordText(), QStringLiteral("other"));
        EXPECT_EQ(vocabulary.WordText(), QLatin1String(word));
        // The mark has to match the row in its stored type; a statement that changed no row would
        // make learnCurrent return false.
        EXPECT_TRUE(vocabulary.learnCurrent());
        EXPECT_EQ(vocabulary.Rows(), QByteArrayList{"other,pair"});
        vocabulary.close();
        // One active pair, other/pair, is left.
        EXPECT_EQ(storedShowCount(), QStringLiteral("1"));
    }

    // Another program rewrote the pair on show: the mark finds no row.
    writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
    SaverVocabulary vocabulary(first);
    vocabulary.open(vocabularyPath());
    vocabulary.drawPair();
    // Rewrites the row on show, so that the mark's statement finds nothing to change.
    execute("UPDATE Data SET Text1='uno' WHERE Text1='one'");
    // A mark that changes no row reports false, and the pair stays on show and in Rows.
    EXPECT_FALSE(vocabulary.learnCurrent());
    EXPECT_EQ(vocabulary.WordText(), QStringLiteral("one"));
    EXPECT_EQ(vocabulary.Rows().size(), 2);
}

TEST_F(CycleFixture, AHotJournalIsRolledBackAndAFifoIsRefusedAtOnce)
{
    const auto first = [](int) { return 0; };
    writeVocabulary({pair("old", "alt")});
    // The helper must exit with 0. The open below must then read the old row, so the journal left
    // beside the file has been handled.
    ASSERT_EQ(QProcess::execute(QStringLiteral(HOT_JOURNAL_WRITER), {vocabularyPath()}), 0);
    SaverVocabulary vocabulary(first);
    vocabulary.open(vocabularyPath());
    EXPECT_EQ(vocabulary.Rows(), QByteArrayList{"old,alt"});
    vocabulary.close();

    ASSERT_TRUE(QFile::remove(vocabularyPath()));
    // Replaces the file with a FIFO, where a read with no writer on the other end would block; the
    // open must refuse it at once.
    ASSERT_EQ(::mkfifo(QFile::encodeName(vocabularyPath()).constData(), 0600), 0);
    QElapsedTimer timer;
    timer.start();
    SaverVocabulary fifo(first);
    fifo.open(vocabularyPath());
    fifo.drawPair();
    EXPECT_TRUE(fifo.NoWords());
    fifo.close();
    // The open, the draw and the close together take less than 1 s.
    EXPECT_LT(timer.elapsed(), 1000);
}

TEST_F(CycleFixture, TheLastPairDroppedForAnEmptySideShowsTheMessage)
{
    // The only pair has an empty translation, so it is dropped at the start.
    writeVocabulary({pair("word", "")});
    WordCycle &c = start();
    EXPECT_TRUE(c.vocabulary().NoWords());
    EXPECT_EQ(c.vocabulary().WordText(), NoWords);
    EXPECT_EQ(c.vocabulary().TransText(), NoWords);
    EXPECT_TRUE(speechLog.spoken().empty());
    c.FormClose();
    // It had an active pair at the start and has none now.
    EXPECT_EQ(storedShowCount(), QStringLiteral("0"));
}

TEST_F(CycleFixture, F8MarksApostropheWordsLearnedAndTheLastOneLeavesTheMessage)
{
    // Apostrophes in both sides, so the mark's statement must get the quoting right; the third
    // pair is inactive from the start.
    writeVocabulary({pair("it's", "es ist"), pair("rock 'n' roll", "Rock 'n' Roll"), pair("kept", "behalten", false)});
    WordCycle &c = start();
    EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("it's"));
    tickUntilOnShow();

    // F8 on the first pair, which is fully shown, marks it and moves on to the next.
    EXPECT_EQ(c.FormKeyDown(Qt::Key_F8), WordCycle::KeyAnswer::Handled);
    EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("rock 'n' roll"));
    // The translation box goes at once; the new word enters from its start.
    EXPECT_TRUE(c.transLayer().paintRect().isEmpty());
    EXPECT_EQ(c.animation().animState(), AnimState::WordEntering);
    EXPECT_TRUE(ticks.running);

    // The second F8 marks the last active pair, which leaves the no-words state.
    EXPECT_EQ(c.FormKeyDown(Qt::Key_F8), WordCycle::KeyAnswer::Handled);
    EXPECT_TRUE(c.vocabulary().NoWords());
    EXPECT_EQ(c.vocabulary().WordText(), NoWords);
    tickUntilOnShow();
    EXPECT_EQ(c.vocabulary().TransText(), NoWords);
    // Nothing left to learn.
    EXPECT_EQ(c.FormKeyDown(Qt::Key_F8), WordCycle::KeyAnswer::Handled);
    // With nothing to mark, F8 leaves the box on show.
    EXPECT_EQ(c.animation().animState(), AnimState::OnShow);

    // kept was '0' from the start and stays so.
    EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"it's", "es ist", "0"},
                                                    {"rock 'n' roll", "Rock 'n' Roll", "0"},
                                                    {"kept", "behalten", "0"}}));
    c.FormClose();
    EXPECT_EQ(storedShowCount(), QStringLiteral("0"));
}

TEST_F(CycleFixture, F8RemovesEveryEqualPairAndSilencesTheWord)
{
    writeVocabulary({pair("same", "gleich"), pair("other", "andere"), pair("same", "gleich"), pair("same", "anders")});
    WordCycle &c = start();
    ASSERT_EQ(c.vocabulary().WordText(), QStringLiteral("same"));
    speechLog.calls.clear();

    // F8 marks every row that equals the shown pair on both sides; same/anders differs in its
    // translation and stays active.
    c.FormKeyDown(Qt::Key_F8);
    // The learned word is cut short before the next one is said.
    ASSERT_GE(speechLog.calls.size(), 2u);
    // The first speech call resets the audio, which cuts the learned word short.
    EXPECT_EQ(speechLog.calls[0].what, QStringLiteral("audioReset"));
    // other/andere and same/anders remain.
    EXPECT_EQ(c.vocabulary().Rows().size(), 2);
    EXPECT_EQ(storedRows(), (std::vector<StoredRow>{{"same", "gleich", "0"},
                                                    {"other", "andere", "1"},
                                                    {"same", "gleich", "0"},
                                                    {"same", "anders", "1"}}));
    c.FormClose();
    // Two active pairs are left.
    EXPECT_EQ(storedShowCount(), QStringLiteral("2"));
}

TEST_F(CycleFixture, NoActivePairAtTheStartShowsTheMessageAndKeepsTheCount)
{
    writeVocabulary({pair("learned", "gelernt", false)});
    // Sets the stored count to 7 so the test can check that it is kept.
    execute("UPDATE Desc SET Value='7' WHERE Name='showcount'");
    WordCycle &c = start();
    EXPECT_TRUE(c.vocabulary().NoWords());
    EXPECT_EQ(c.vocabulary().WordText(), NoWords);
    c.FormKeyDown(Qt::Key_F8);
    c.FormClose();
    // With no active pair at the start, the close leaves the stored count as it was.
    EXPECT_EQ(storedShowCount(), QStringLiteral("7"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(CycleFixture, AMissingVocabularyShowsTheMessageAndIsNotCreated)
{
    WordCycle &c = start();
    EXPECT_TRUE(c.vocabulary().NoWords());
    EXPECT_EQ(c.vocabulary().TransText(), NoWords);
    c.FormClose();
    // Opening must not create a missing vocabulary file.
    EXPECT_FALSE(QFile::exists(vocabularyPath()));
}

TEST_F(CycleFixture, PauseFreezesTheBoxesAndAWordLearnedMeanwhileWaitsAtItsStart)
{
    writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
    draws = {0, 0};   // from the left; the first pair
    WordCycle &c = start();
    // Three ticks move the word away from its start before the pause.
    tick(3);
    const QRectF moving = c.wordLayer().location();

    EXPECT_EQ(c.FormKeyDown(Qt::Key_Pause), WordCycle::KeyAnswer::Handled);
    // Pause stops the tick timer.
    EXPECT_FALSE(ticks.running);
    draws = {0, 0};   // from the left again; the pair left
    c.FormKeyDown(Qt::Key_F8);
    EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("two"));
    EXPECT_FALSE(ticks.running);
    // The new word is placed at its start, left -150, and stays there while paused.
    EXPECT_EQ(c.wordLayer().location().left(), -150);
    EXPECT_NE(c.wordLayer().location(), moving);

    c.FormKeyDown(Qt::Key_Pause);
    EXPECT_TRUE(ticks.running);
    tick();
    // One tick after resuming moves the word 25 pixels, from -150 to -125.
    EXPECT_EQ(c.wordLayer().location().left(), -125);
}

// The first word box drawn on the fonts' thread waits for the cycle's next
// call, whichever it is, and is then the box drawn in place.
TEST_F(CycleFixture, TheFirstWordBoxDrawnBesideIsTheOneDrawnInPlace)
{
    // Takes a snapshot of everything visible about the word box, for comparing the two runs.
    const auto shown = [](WordCycle &c) {
        return std::tuple(c.vocabulary().WordText(), c.wordLayer().bitmap().image(), c.wordLayer().location(),
                          c.wordLayer().masterAlpha());
    };
    const struct
    {
        const char *name;
        std::function<void(WordCycle &)> firstCall;
    } rows[] = {
        {"the first frame", [](WordCycle &c) { c.awaitFirstFrame(); }},
        {"a tick", [](WordCycle &c) { c.TimerFirstTTimer(); }},
        {"Pause", [](WordCycle &c) { c.FormKeyDown(Qt::Key_Pause); }},
        {"F8", [](WordCycle &c) { c.FormKeyDown(Qt::Key_F8); }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Builds the same start, drawing in place when fontThread is null and on the pool
        // otherwise.
        const auto run = [&](QThreadPool *fontThread) {
            writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
            // From the left, the first pair; after F8 from above.
            draws = {0, 0, 2, 0};
            WordCycle &c = start(Speech::Now, fontThread);
            if (fontThread) {
                // With a pool, the box stays empty until the cycle's next call brings in the box
                // drawn beside it.
                EXPECT_TRUE(c.wordLayer().bitmap().isEmpty()) << "placed before a call of the cycle";
            }
            row.firstCall(c);
            tick(2);
            return shown(c);
        };
        const auto inPlace = run(nullptr);
        QThreadPool fontThread;
        // Whatever the first call is, the state after two ticks must equal that of drawing in
        // place.
        EXPECT_EQ(run(&fontThread), inPlace);
    }
}

TEST_F(CycleFixture, EveryOtherKeyCloses)
{
    writeVocabulary({pair("one", "eins")});
    WordCycle &c = start();
    // Includes the modifier keys, Escape, an unknown key and 0; none of these is a key the cycle
    // handles.
    for (const int key : {int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Alt), int(Qt::Key_Escape),
                          int(Qt::Key_Space), int(Qt::Key_A), int(Qt::Key_Tab), int(Qt::Key_F1), int(Qt::Key_F5),
                          int(Qt::Key_unknown), 0}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(c.FormKeyDown(key), WordCycle::KeyAnswer::Close);
    }
}

TEST_F(CycleFixture, APointerMoveClosesBeyondFivePixelsOnEitherAxis)
{
    writeVocabulary({pair("one", "eins")});
    WordCycle &c = start();
    const struct
    {
        QPoint at;
        bool closes;
    } rows[] = {
        {{100, 100}, false}, {{105, 105}, false}, {{95, 95}, false},  {{105, 95}, false},
        {{106, 100}, true},  {{100, 106}, true},  {{94, 100}, true},  {{100, 94}, true},
        {{106, 106}, true},  {{0, 0}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.at.x() << ',' << row.at.y());
        EXPECT_EQ(c.FormMouseMove(row.at), row.closes);
    }
}

TEST_F(CycleFixture, TheCloseWritesTheCountLeftAndWhetherSpeechWasOn)
{
    const struct
    {
        const char *name;
        QByteArray sayText;
        bool installed;
        bool selectFails;
        bool pressF4;
        const char *written;
    } rows[] = {
        {"speech on", "1", true, false, false, "SayText=1"},
        {"any value but 0 asks for it", "3", true, false, false, "SayText=1"},
        {"switched off with F4", "1", true, false, true, "SayText=0"},
        {"switched on with F4", "0", true, false, true, "SayText=1"},
        {"no engine installed", "1", false, false, false, "SayText=0"},
        {"no engine, F4 in vain", "1", false, false, true, "SayText=0"},
        {"only the voice failed", "1", true, true, false, "SayText=1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        writeVocabulary({pair("one", "eins"), pair("two", "zwei"), pair("three", "drei")});
        // Any SayText value other than 0 asks for speech, as the second row shows.
        writeConfig("WaitInterval=1\nSayText=" + row.sayText + "\nCurVoice=voice\n");
        // The fake engine offers the voice "voice"; installed and selectFails decide whether there
        // is an engine and whether selecting the voice fails.
        speech = fakeSpeech(speechLog, {QStringLiteral("voice")}, row.installed, row.selectFails);
        WordCycle &c = start();
        if (row.pressF4)
            c.FormKeyDown(Qt::Key_F4);
        c.FormKeyDown(Qt::Key_F8);
        c.FormClose();
        // A second close does nothing more, so the state checked below comes from the first close.
        c.FormClose();
        EXPECT_TRUE(c.isClosed());
        EXPECT_FALSE(ticks.running);
        EXPECT_TRUE(configText().contains(row.written)) << configText().constData();
        EXPECT_TRUE(configText().contains("ActiveBDList=;\\Test;"));
        // Three pairs minus the one marked with F8 gives 2.
        EXPECT_EQ(storedShowCount(), QStringLiteral("2"));
    }
}

TEST_F(CycleFixture, TheFirstWordIsSpokenOnceSpeechIsSetUpAfterTheWindowShows)
{
    const struct
    {
        const char *name;
        QByteArray sayText;
        bool pressF4;
        bool closeFirst;
        int enumerators;
        bool firstWordSpoken;
        const char *written;
    } rows[] = {
        {"speech on", "1", false, false, 1, true, "SayText=1"},
        {"speech off", "0", false, false, 0, false, "SayText=0"},
        {"switched off with F4 before", "1", true, false, 0, false, "SayText=0"},
        // Switched on, it speaks from the next word, and is set up only once.
        {"switched on with F4 before", "0", true, false, 1, false, "SayText=1"},
        {"closed before", "1", false, true, 0, false, "SayText=1"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        speechLog = {};
        writeVocabulary({pair("one", "eins")});
        writeConfig("SayText=" + row.sayText + "\nCurVoice=voice\n");
        // Speech::Later leaves speech unset until startSpeech is called.
        WordCycle &c = start(Speech::Later);
        EXPECT_EQ(c.vocabulary().WordText(), QStringLiteral("one"));
        if (row.pressF4)
            c.FormKeyDown(Qt::Key_F4);
        if (row.closeFirst)
            c.FormClose();
        EXPECT_TRUE(speechLog.spoken().empty());

        // Called twice; speechLog.enumerators counts the setups, so the second call must add none.
        c.startSpeech();
        c.startSpeech();
        // Speech off, switched off, or a closed cycle gives no setup; switched on with F4 gives a
        // setup but no first word.
        EXPECT_EQ(speechLog.enumerators, row.enumerators);
        if (row.firstWordSpoken) {
            ASSERT_EQ(speechLog.spoken().size(), 1u);
            EXPECT_TRUE(speechLog.spoken().front().startsWith(QStringLiteral("one.")));
        } else {
            EXPECT_TRUE(speechLog.spoken().empty());
        }
        c.FormClose();
        EXPECT_TRUE(configText().contains(row.written)) << configText().constData();
    }
}

TEST_F(CycleFixture, SchemeModeTwoReadsASchemeForEveryWord)
{
    writeVocabulary({pair("one", "eins"), pair("two", "zwei")});
    // ScreenColor values are read with red in the low byte: 255 gives red, and 16711680 gives blue
    // (0,0,255), as the checks below show.
    writeThemes("[main]\nShowPict=0\nUseSchemeMode=2\nThemeList=red;blue;\n"
                "[red]\nAlfa=200\nScreenColor=255\nBgColor1=255\n"
                "[blue]\nAlfa=100\nScreenColor=16711680\nBgColor1=16711680\n");
    // ReadSettings draws red (and the one vocabulary); the first word draws blue, the next red.
    settingsDraws = {0, 0, 1, 0};
    draws = {0, 0};
    WordCycle &c = start();
    // The first word drew blue, so the screen colour, the alpha and the word box all follow the
    // blue scheme.
    EXPECT_EQ(c.image().color(), QColor(0, 0, 255));
    EXPECT_EQ(c.alfa(), 100);
    EXPECT_EQ(c.wordLayer().bitmap().image().pixel(5, 5), qRgb(0, 0, 255));

    c.FormKeyDown(Qt::Key_F8);
    // F8 draws the next scheme, red, for the new word.
    EXPECT_EQ(c.image().color(), QColor(255, 0, 0));
    EXPECT_EQ(c.alfa(), 200);
    EXPECT_EQ(c.wordLayer().bitmap().image().pixel(5, 5), qRgb(255, 0, 0));
}

TEST_F(CycleFixture, APictureThatCannotBeLoadedIsSkipped)
{
    writeVocabulary({pair("one", "eins")});
    const QString folder = env.root() + QStringLiteral("/pictures");
    // A folder named b.jpg, which must not be taken for a picture.
    QDir().mkpath(folder + QStringLiteral("/b.jpg"));
    env.writeFile(QStringLiteral("pictures/a.jpg"), QByteArray("\xff\xd8\xff\xe0 damaged", 13));
    ASSERT_TRUE(writeJpeg(folder + QStringLiteral("/c.jpg"), halvesPicture({320, 240})));
    env.writeFile(QStringLiteral("pictures/d.jpg"), "not a picture at all");
    writeThemes("[main]\nShowPict=1\nChangePictAfter=1\nPathToPic=" + folder.toUtf8() + "\n");

    // The folder is no picture and not listed: the damaged one and the text
    // before the picture; then the entry kind.
    draws = {0, 2, 1, 0};
    WordCycle &c = start();
    ASSERT_TRUE(c.image().hasPicture());
    // Of the listed a.jpg, c.jpg and d.jpg, index 1 is c.jpg, the only one that loads.
    EXPECT_EQ(c.pictures()->CurPicIndex(), 1);
    // The picture is scaled to the screen size.
    EXPECT_EQ(c.image().picture().size(), Screen);
    const QRgb left = c.image().picture().pixel(10, 384);
    EXPECT_TRUE(qRed(left) > 200 && qBlue(left) < 60) << "the red left half";

    // At every change no other picture loads: the one on show stays.
    tickUntilOnShow();
    c.FormKeyDown(Qt::Key_F8);
    // At each change, the pictures that fail to load are skipped and index 1 stays.
    EXPECT_EQ(c.pictures()->CurPicIndex(), 1);
    EXPECT_TRUE(c.image().hasPicture());
}

// Beside the application's start: the picture settings read, one listed
// picture drawn and checked.
TEST_F(CycleFixture, TheFirstPictureIsDrawnAndCheckedAhead)
{
    const QString folder = env.root() + QStringLiteral("/pictures");
    env.writeFile(QStringLiteral("pictures/a.jpg"), QByteArray("\xff\xd8\xff\xe0 damaged", 13));
    ASSERT_TRUE(writeJpeg(folder + QStringLiteral("/c.jpg"), halvesPicture({320, 240})));
    const QByteArray themes = "[main]\nShowPict=1\nPathToPic=" + folder.toUtf8() + "\n";
    const auto aheadFor = [&](int draw) {
        // The draw gets the count of listed pictures, which is two here (a.jpg and c.jpg), and its
        // index picks one of them.
        return FirstPictureAhead::fromSettings(context, [draw](int count) {
            EXPECT_EQ(count, 2);
            return draw;
        });
    };

    writeThemes(themes);
    const auto damaged = aheadFor(0);
    EXPECT_EQ(damaged->checked().path, folder + QStringLiteral("/a.jpg"));
    // The damaged file is checked ahead and reported as not ok.
    EXPECT_FALSE(damaged->checked().ok);
    const auto good = aheadFor(1);
    EXPECT_EQ(good->checked().path, folder + QStringLiteral("/c.jpg"));
    EXPECT_TRUE(good->checked().ok);
    // Asked for the screen size, the good picture is decoded at that size.
    EXPECT_EQ(good->decode(Screen).get().size(), Screen);
    // Started before it is asked for, it is decoded for the first screen given.
    const auto early = aheadFor(1);
    early->startDecode(QSize(200, 100));
    // The decode already started at 200x100 keeps that size, even though it is later asked for
    // Screen.
    EXPECT_EQ(early->decode(Screen).get().size(), QSize(200, 100));
    // Left unused, it ends with its owner.
    const auto unused = aheadFor(1);
    EXPECT_TRUE(unused->checked().ok);

    writeThemes("[main]\nShowPict=0\nPathToPic=" + folder.toUtf8() + "\n");
    // With ShowPict=0, no picture is chosen, so the path is empty.
    EXPECT_TRUE(aheadFor(0)->checked().path.isEmpty());
}

TEST(DecodeStoredText, OnlyAMalformedSequenceMakesASideUndecodable)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        std::optional<QString> text;
    } rows[] = {
        {"plain", "word", QStringLiteral("word")},
        {"two and three bytes", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac", QStringLiteral("été €")},
        {"four bytes", "\xf0\x9f\x98\x80", QString::fromUtf16(u"\U0001F600")},
        {"empty", "", QString()},
        {"lead byte without its continuation", "a\xc3z", std::nullopt},
        {"cut off at the end", "ab\xe2\x82", std::nullopt},
        {"lone continuation byte", "\x80", std::nullopt},
        {"overlong", "\xc0\xaf", std::nullopt},
        {"surrogate", "\xed\xa0\x80", std::nullopt},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Valid UTF-8 of every length decodes; an empty side gives a null QString; each malformed
        // case in the rows above gives nullopt.
        EXPECT_EQ(decodeStoredText(row.bytes), row.text);
    }
}
