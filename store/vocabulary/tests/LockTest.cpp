/*
 * Checks what the store's connections do while the LOCK_HOLDER helper holds a lock on the
 * vocabulary file. The reader TSQLite fails at once with SQLITE_BUSY. Whole-file saves and writes
 * wait: they complete after the holder lets go, give up after WriteLockWaitMs on a lock that
 * stays, and end early on a quit request. Each test starts from a file with the one pair old/alt.
 * The times compared are steady-clock nanoseconds, the clock the holder's release moment is read
 * on.
 */
#include "store/vocabulary/tests/HelperProcess.h"
#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/TLiteDB.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace store;

namespace {

class LockTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        file = path("voc.lxdb");
        VocabularyContent old;
        old.pairs = {{"old", "alt", true}};
        // The file must exist with a Data table and the row old/alt, so that the learned mark and
        // the UPDATE have a row to change.
        ASSERT_TRUE(writeVocabularyFile(file, old));
    }

    bool hold(HelperProcess &holder, const char *mode, int milliseconds)
    {
        // Returns true only once the helper prints "locked", so the lock is in place when a test
        // goes on; mode names the lock level, one of shared, reserved or exclusive here.
        return holder.startAndWaitFor(QStringLiteral(LOCK_HOLDER),
                                      {file, QString::fromLatin1(mode), QString::number(milliseconds)}, "locked");
    }

    // The holder's moment of release, on the clock every process shares.
    static qint64 releasedAt(HelperProcess &holder)
    {
        if (!holder.process.waitForFinished(10000))
            return -1;
        const QByteArray line = holder.process.readLine().trimmed();
        // The holder's last line is "releasing <nanoseconds>"; -1 when it did not end within 10 s
        // or printed something else.
        return line.startsWith("releasing ") ? line.mid(10).toLongLong() : -1;
    }

    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    QString file;
};

class WriterLockWait : public LockTest, public ::testing::WithParamInterface<const char *>
{
};

} // namespace

TEST_F(LockTest, TSQLiteFailsAtOnceOnALockedFile)
{
    HelperProcess holder;
    ASSERT_TRUE(hold(holder, "exclusive", 10000));

    TSQLite db(file);
    ASSERT_TRUE(db.IsOpen);
    QElapsedTimer timer;
    timer.start();
    QStringList lines;
    // TSQLite::RunQuery answers true when the statement failed, as here, with the result code in
    // LastError.
    EXPECT_TRUE(db.RunQuery("SElECT Text1,Text2 FROM DATA where Active=1", &lines));
    EXPECT_EQ(db.LastError, 5);   // SQLITE_BUSY
    EXPECT_TRUE(lines.isEmpty());
    // A write sent through RunQuery fails at once as well; the waiting write of this class is
    // RunWrite, used in everyWriter.
    EXPECT_TRUE(db.RunQuery(LearnedMarkStatement("old", "alt")));
    EXPECT_EQ(db.LastError, 5);
    // Long before the holder lets go.
    EXPECT_LT(timer.elapsed(), 3000);
}

// Run once for each lock level the holder can take; the save must end no earlier than the release
// and leave exactly the new rows.
TEST_P(WriterLockWait, SaveWaitsUntilTheOtherProgramReleasesAndThenCompletes)
{
    HelperProcess holder;
    ASSERT_TRUE(hold(holder, GetParam(), 300));

    VocabularyContent fresh;
    fresh.pairs = {{"new", "neu", true}, {"two", "zwei", false}};
    EXPECT_TRUE(writeVocabularyFile(file, fresh));
    const qint64 savedAt = now();

    const qint64 released = releasedAt(holder);
    ASSERT_GT(released, 0) << holder.process.readAllStandardError().constData();
    // A save that ends at or after the release shows that it waited instead of writing while the
    // lock was held.
    EXPECT_GE(savedAt, released);
    EXPECT_EQ(raw::query(file, "SELECT Text1 FROM Data ORDER BY rowid"), (raw::Rows{{"new"}, {"two"}}));
    EXPECT_EQ(raw::integrityCheck(file), "ok");
}

INSTANTIATE_TEST_SUITE_P(HeldLock, WriterLockWait, ::testing::Values("shared", "reserved", "exclusive"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

TEST_F(LockTest, TransactionThatReadsBeforeItWritesStillWaits)
{
    // A deferred transaction that holds a read lock is refused the write lock
    // at once, without the busy handler, while another program holds it.
    HelperProcess holder;
    ASSERT_TRUE(hold(holder, "reserved", 300));
    TLiteDB db(file);
    db.BeginTransaction();
    // The read takes a shared lock inside the transaction, so the insert below needs the write
    // lock while this connection already holds a read lock.
    EXPECT_TRUE(db.RunQuery("SELECT count(*) FROM Data"));
    EXPECT_TRUE(db.RunQuery("INSERT INTO Data VALUES ('late', 'spät', 1)"));
    EXPECT_TRUE(db.CommitTransaction());
    const qint64 committedAt = now();
    EXPECT_GE(committedAt, releasedAt(holder));
    // Two rows: the old pair and the inserted one, so the insert landed after the wait.
    EXPECT_EQ(raw::query(file, "SELECT count(*) FROM Data"), (raw::Rows{{"2"}}));
}

struct Writer
{
    const char *name;
    // TSQLite::RunWrite answers true on failure, so that writer's lambda negates it to fit this
    // meaning.
    std::function<bool()> write;   // true when it wrote
};

// Three ways to write: a whole save, a TLiteDB statement outside a transaction, and the reader's
// RunWrite of the learned mark.
std::vector<Writer> everyWriter(const QString &file)
{
    VocabularyContent fresh;
    fresh.pairs = {{"new", "neu", true}};
    return {
        {"save", [=] { return writeVocabularyFile(file, fresh); }},
        {"statement of the writer", [=] { return TLiteDB(file).RunQuery("UPDATE Data SET Active=0"); }},
        {"write of the reader", [=] { return !TSQLite(file).RunWrite(LearnedMarkStatement("old", "alt")); }},
    };
}

TEST_F(LockTest, WritesGiveUpAfterTheWriteWaitOnALockThatStays)
{
    HelperProcess holder;
    ASSERT_TRUE(hold(holder, "exclusive", 30000));
    for (const Writer &writer : everyWriter(file)) {
        SCOPED_TRACE(writer.name);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(writer.write());
        // Each writer must wait for about WriteLockWaitMs and fail: no earlier than 100 ms before
        // the bound, no later than 2 s after it.
        EXPECT_GE(timer.elapsed(), WriteLockWaitMs - 100);
        EXPECT_LT(timer.elapsed(), WriteLockWaitMs + 2000);
    }
    // The holder is ended first so that the check below can read the file.
    holder.process.kill();
    ASSERT_TRUE(holder.process.waitForFinished(5000));
    // Still old and active: neither the UPDATE nor the mark landed, and the save rolled back.
    EXPECT_EQ(raw::query(file, "SELECT Text1, Active FROM Data"), (raw::Rows{{"old", "1"}}));
}

// A quit signal that comes while the main thread waits ends the wait, so
// that the program can close long before the write wait is over.
TEST_F(LockTest, AQuitRequestEndsAWriteWaitAtOnce)
{
    HelperProcess holder;
    ASSERT_TRUE(hold(holder, "exclusive", 30000));
    for (const Writer &writer : everyWriter(file)) {
        SCOPED_TRACE(writer.name);
        // Each writer gets its own thread that counts a quit request 300 ms into its wait.
        std::thread signal([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            platform::countQuitRequest();
        });
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(writer.write());
        signal.join();
        // The write ends shortly after the request, between 250 ms and 1.5 s, far below a wait
        // that would last the whole bound.
        EXPECT_GE(timer.elapsed(), 250);
        EXPECT_LT(timer.elapsed(), 1500);
    }
}
