/*
 * Tests TLiteDB, which attaches to a per-file shared entry (BaseInfo) and caches result rows. They
 * check the fields set on opening, row caching with NULL flags and row reuse, and single-row mode
 * with the OnRow hook. They also check the 16 MiB result cap, handle sharing by exact file name,
 * detaching when switching files, and the re-entrant transaction lock. The last tests cover
 * unattached objects, failed opens and hooks that throw.
 */
#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TLiteDB.h"

#include <QFile>

#include <stdexcept>
#include <thread>

using namespace store;

namespace {

class TLiteDBTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        file = path("voc.lxdb");
    }
    QString file;
};

// Whether another thread could take the database's lock now.
bool lockIsFree(TBaseInfo *info)
{
    bool free = false;
    std::thread([&] {
        free = info->Lock.try_lock();
        if (free)
            info->Lock.unlock();
    }).join();
    return free;
}

} // namespace

TEST_F(TLiteDBTest, CreatesTheFileAndRunsStatements)
{
    TLiteDB db(file);
    ASSERT_NE(db.BaseInfo, nullptr);
    EXPECT_EQ(db.DatabaseFile, file);
    EXPECT_TRUE(db.LibVersion.startsWith(u'3'));
    EXPECT_EQ(db.LibEncoding, QStringLiteral("UTF-8"));
    EXPECT_TRUE(db.SleepOnBusy);
    EXPECT_EQ(db.MaxResultBytes, 16777216);
    EXPECT_TRUE(QFile::exists(file));

    EXPECT_TRUE(db.RunQuery("CREATE TABLE t (a, b)"));
    EXPECT_TRUE(db.RunQuery("INSERT INTO t VALUES ('x', NULL), ('', 'y')"));
    // One statement inserted two rows, and the last rowid is that of the second.
    EXPECT_EQ(db.RowsAffected, 2);
    EXPECT_EQ(db.LastInsertRowId, 2);
    EXPECT_FALSE(db.RunQuery("INSERT INTO missing VALUES (1)"));
    // LastResult holds the library's code: 1, SQLITE_ERROR, for a statement naming a missing
    // table.
    EXPECT_EQ(db.LastResult, 1);

    // An empty text runs nothing and keeps the last result.
    EXPECT_FALSE(db.RunQuery(""));
    // Once a statement has succeeded, the empty text answers true, because it only reports the
    // kept result.
    EXPECT_TRUE(db.RunQuery("SELECT 1"));
    EXPECT_TRUE(db.RunQuery(""));
}

TEST_F(TLiteDBTest, CachesRowsWithTheirNullFlagsAndReusesThem)
{
    TLiteDB db(file);
    ASSERT_TRUE(db.RunQuery("CREATE TABLE t (a, b); INSERT INTO t VALUES ('x', NULL), ('', 'y'), ('p', 'q')"));

    ASSERT_TRUE(db.RunQuery("SELECT a, b FROM t ORDER BY rowid"));
    EXPECT_EQ(db.RowCount, 3);
    EXPECT_EQ(db.ColumnCount, 2);
    EXPECT_EQ(db.ColumnNames, (QByteArrayList{"a", "b"}));
    ASSERT_EQ(db.RowCache.size(), 3u);
    const TResultRow &first = *db.RowCache[0];
    // A NULL is cached as an empty value. Only NotNull tells it apart from the empty text in the
    // second row.
    EXPECT_EQ(first, (QByteArrayList{"x", ""}));
    EXPECT_EQ(first.NotNull, (QList<bool>{true, false}));
    EXPECT_EQ(db.RowCache[1]->NotNull, (QList<bool>{true, true}));
    // Each row points at the object's own column name list.
    EXPECT_EQ(first.Names, &db.ColumnNames);
    const TResultRow *firstRow = db.RowCache[0].get();

    // A smaller result reuses the first rows and frees the rest.
    ASSERT_TRUE(db.RunQuery("SELECT b FROM t WHERE a = 'p'"));
    EXPECT_EQ(db.RowCount, 1);
    EXPECT_EQ(db.ColumnCount, 1);
    ASSERT_EQ(db.RowCache.size(), 1u);
    // The same row object, shown by its address, now holds the new result.
    EXPECT_EQ(db.RowCache[0].get(), firstRow);
    EXPECT_EQ(*db.RowCache[0], (QByteArrayList{"q"}));
    EXPECT_EQ(db.RowCache[0]->NotNull, (QList<bool>{true}));

    ASSERT_TRUE(db.RunQuery("UPDATE t SET a = 'z'"));
    // A statement without result columns leaves no rows and an empty cache.
    EXPECT_EQ(db.RowCount, 0);
    EXPECT_EQ(db.ColumnCount, 0);
    EXPECT_TRUE(db.RowCache.empty());
}

TEST_F(TLiteDBTest, KeepOneRowPassesEveryRowThroughOneCachedRow)
{
    TLiteDB db(file);
    db.KeepOneRow = true;
    // With a 10-byte cap, 1000 rows would be stopped at once if the cap applied. A RowCount of
    // 1000 shows that it does not.
    db.MaxResultBytes = 10;   // off while keeping one row
    QByteArrayList seen;
    db.OnRow = [&](TLiteDB &, TResultRow &row) { seen.append(row.value(0)); };
    ASSERT_TRUE(db.RunQuery("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000) "
                            "SELECT 'value ' || i FROM c"));
    EXPECT_EQ(db.RowCount, 1000);
    ASSERT_EQ(db.RowCache.size(), 1u);
    // Only the last row is left, because each earlier row was overwritten after OnRow saw it.
    EXPECT_EQ(db.RowCache[0]->value(0), "value 1000");
    EXPECT_EQ(seen.size(), 1000);
}

TEST_F(TLiteDBTest, ResultBytesAreCappedAtSixteenMebibytes)
{
    TLiteDB db(file);
    // Sixteen values of one MiB each: exactly at the cap.
    ASSERT_TRUE(db.RunQuery("CREATE TABLE big (v);"
                            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 16) "
                            "INSERT INTO big SELECT replace(hex(zeroblob(524288)), '0', 'x') FROM c;"
                            "INSERT INTO big VALUES ('y')"));

    EXPECT_TRUE(db.RunQuery("SELECT v FROM big WHERE rowid <= 16"));
    // 16 × 1048576 = 16777216, exactly at the cap, so the query succeeds.
    EXPECT_EQ(db.ResultBytes, 16777216);
    EXPECT_EQ(db.RowCount, 16);

    EXPECT_FALSE(db.RunQuery("SELECT v FROM big ORDER BY rowid"));
    EXPECT_EQ(db.LastResult, 4);   // SQLITE_ABORT: the row callback stopped it
    // The 'y' row raises the total to 16777217. That row is cached before the abort, so 17 rows
    // remain.
    EXPECT_EQ(db.ResultBytes, 16777217);
    EXPECT_EQ(db.RowCount, 17);
    ASSERT_EQ(db.RowCache.size(), 17u);
    EXPECT_EQ(db.RowCache[16]->value(0), "y");
}

TEST_F(TLiteDBTest, SameNameSharesOneHandleAndCaseMakesAnotherFile)
{
    const QString upper = path("VOC.lxdb");
    auto first = std::make_unique<TLiteDB>(file);
    TLiteDB second(file);
    ASSERT_NE(first->BaseInfo, nullptr);
    // Both names match exactly, so both objects share one entry, which counts two attachments.
    EXPECT_EQ(first->BaseInfo, second.BaseInfo);
    EXPECT_EQ(second.BaseInfo->RefCount, 2);

    // A name that differs only in case gets its own entry and its own file, as the two raw reads
    // below show.
    TLiteDB other(upper);
    ASSERT_NE(other.BaseInfo, nullptr);
    EXPECT_NE(other.BaseInfo, first->BaseInfo);
    EXPECT_EQ(other.BaseInfo->RefCount, 1);
    ASSERT_TRUE(other.RunQuery("CREATE TABLE only_upper (v)"));
    EXPECT_TRUE(raw::query(file, "SELECT name FROM sqlite_master").isEmpty());
    EXPECT_EQ(raw::query(upper, "SELECT name FROM sqlite_master").size(), 1);

    // Destroying an object leaves its attachment; a new one reuses the handle.
    TBaseInfo *shared = first->BaseInfo;
    sqlite3 *handle = shared->Handle;
    first.reset();
    TLiteDB third(file);
    EXPECT_EQ(third.BaseInfo, shared);
    EXPECT_EQ(third.BaseInfo->Handle, handle);
    // A count of 3 means the destroyed object's attachment was not subtracted.
    EXPECT_EQ(shared->RefCount, 3);
}

TEST_F(TLiteDBTest, SwitchingFilesDetachesFromThePreviousOne)
{
    TLiteDB a(file);
    TLiteDB b(file);
    TBaseInfo *shared = a.BaseInfo;
    b.UseDatabase(path("other.lxdb"));
    // Switching b to another file removes its attachment, so only a is still counted.
    EXPECT_EQ(shared->RefCount, 1);
    EXPECT_EQ(b.DatabaseFile, path("other.lxdb"));
    EXPECT_NE(b.BaseInfo, shared);
    // An empty name detaches without attaching anew, and statements then fail.
    b.UseDatabase(QString());
    EXPECT_EQ(b.BaseInfo, nullptr);
    EXPECT_TRUE(b.DatabaseFile.isEmpty());
    EXPECT_FALSE(b.RunQuery("SELECT 1"));
}

TEST_F(TLiteDBTest, TransactionsCommitRollBackAndNestOnOneThread)
{
    TLiteDB db(file);
    ASSERT_TRUE(db.RunQuery("CREATE TABLE t (v)"));

    EXPECT_TRUE(db.BeginTransaction());
    // Begin holds the entry's lock, so no other thread can take it until the rollback.
    EXPECT_FALSE(lockIsFree(db.BaseInfo));
    EXPECT_TRUE(db.RunQuery("INSERT INTO t VALUES ('rolled back')"));
    EXPECT_TRUE(db.RollbackTransaction());
    EXPECT_TRUE(lockIsFree(db.BaseInfo));

    // A second begin inside a transaction fails in the library but takes the
    // re-entrant lock again; the second commit then only balances it.
    EXPECT_TRUE(db.BeginTransaction());
    EXPECT_FALSE(db.BeginTransaction());
    EXPECT_TRUE(db.RunQuery("INSERT INTO t VALUES ('kept')"));
    EXPECT_TRUE(db.CommitTransaction());
    // After the first commit the lock is still held once, for the second begin.
    EXPECT_FALSE(lockIsFree(db.BaseInfo));
    EXPECT_FALSE(db.CommitTransaction());
    EXPECT_TRUE(lockIsFree(db.BaseInfo));

    // A separate connection sees the committed row and not the rolled-back one.
    EXPECT_EQ(raw::query(file, "SELECT v FROM t"), (raw::Rows{{"kept"}}));
}

TEST_F(TLiteDBTest, UnattachedObjectDoesNothing)
{
    TLiteDB db;
    EXPECT_EQ(db.BaseInfo, nullptr);
    EXPECT_FALSE(db.BeginTransaction());
    EXPECT_FALSE(db.RunQuery("SELECT 1"));
    EXPECT_FALSE(db.CommitTransaction());
    EXPECT_FALSE(db.RollbackTransaction());
    db.Lock();
    db.Unlock();

    // A commit on an unattached object leaves no lock on a database in use.
    TLiteDB attached(file);
    db.CommitTransaction();
    EXPECT_TRUE(lockIsFree(attached.BaseInfo));
}

TEST_F(TLiteDBTest, FailedOpenStaysListedAndRunsNothing)
{
    const QString unreachable = path("no-such-folder/voc.lxdb");
    TLiteDB db(unreachable);
    // A failed open still leaves an entry with a null handle, and a later object with the same
    // name joins that entry.
    ASSERT_NE(db.BaseInfo, nullptr);
    EXPECT_EQ(db.BaseInfo->Handle, nullptr);
    EXPECT_FALSE(db.RunQuery("CREATE TABLE t (v)"));
    TLiteDB again(unreachable);
    EXPECT_EQ(again.BaseInfo, db.BaseInfo);
    EXPECT_EQ(db.BaseInfo->RefCount, 2);
}

TEST_F(TLiteDBTest, ErrorsRaisedByHooksAreSwallowed)
{
    TLiteDB db(file);
    db.OnRow = [](TLiteDB &, TResultRow &) { throw std::runtime_error("row"); };
    db.OnQueryDone = [](TLiteDB &) { throw std::runtime_error("done"); };
    // Both hooks throw, yet the query answers true and counts both rows.
    EXPECT_TRUE(db.RunQuery("SELECT 1 UNION ALL SELECT 2"));
    EXPECT_EQ(db.RowCount, 2);
}
