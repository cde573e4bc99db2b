#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// One shared open database: every TLiteDB of the program attached to the same
// file name uses it. Closing the handle is TLiteDB::UseDatabase's job.
class TBaseInfo
{
public:
    std::recursive_mutex Lock;   // held for each statement and through a whole transaction
    qint32 RefCount = 0;
    sqlite3 *Handle = nullptr;   // none when the open failed
    // The file the handle holds, by device and inode, taken when it was opened:
    // a name that was deleted or renamed over since names another file.
    quint64 Device = 0;
    quint64 Inode = 0;
};

// One cached result row: the values in column order (NULL as empty), with a
// parallel flag for each value that was not NULL.
class TResultRow : public QByteArrayList
{
public:
    QList<bool> NotNull;
    const QByteArrayList *Names = nullptr;   // the owner's ColumnNames
};

// The writer's query class. Objects naming the same file share one handle;
// a statement on a file another program holds locked waits, retrying every
// millisecond, for the store's write wait (WriteLockWaitMs): a transaction's
// statements share one allowance, so that a whole save never waits longer in
// all, and a quit request ends it; result rows are cached and their bytes capped. It opens with the
// create flag: the builder's writer is the one place where vocabulary files
// come into being. A name that exists but is no regular file is not opened.
//
// File names are compared exactly: on Linux two names that differ in case are
// two files. No object may outlive ReleaseSqliteStore.
class TLiteDB
{
public:
    using RowHook = std::function<void(TLiteDB &sender, TResultRow &row)>;
    using QueryDoneHook = std::function<void(TLiteDB &sender)>;

    static constexpr qint32 DefaultMaxResultBytes = 16 * 1024 * 1024;

    // An empty name leaves the object unattached.
    explicit TLiteDB(const QString &fileName = QString());
    ~TLiteDB();
    TLiteDB(const TLiteDB &) = delete;
    TLiteDB &operator=(const TLiteDB &) = delete;

    // Attaches to the shared database of the name, detaching from the previous
    // one (which is closed when no object is attached to it any more). When the
    // name no longer names the file the shared handle holds (deleted, or
    // replaced by a rename) or the earlier open failed, the shared database is
    // opened again in place, unless a statement or transaction holds it.
    void UseDatabase(const QString &fileName);

    // Answers true when the statement SUCCEEDED (the opposite of TSQLite).
    bool RunQuery(const QByteArray &sql);

    void Lock();
    void Unlock();
    // Each holds the database's lock from begin to commit or rollback and
    // answers whether its statement succeeded; the builder ignores the answers.
    // The transaction starts with "BEGIN IMMEDIATE" so that it takes the write
    // lock at once, waiting through the busy handler: a deferred one that has
    // read before it writes is refused the write lock without waiting while
    // another program holds it (SQLite 3's deadlock rule).
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();

    bool SleepOnBusy = true;   // false: the busy handler only yields
    qint32 RowCount = 0;
    qint32 ColumnCount = 0;
    qint64 LastInsertRowId = 0;
    qint32 RowsAffected = 0;
    std::vector<std::unique_ptr<TResultRow>> RowCache;
    QByteArrayList ColumnNames;
    QString DatabaseFile;
    TBaseInfo *BaseInfo = nullptr;
    qint32 MaxResultBytes = DefaultMaxResultBytes;
    qint64 ResultBytes = 0;
    RowHook OnRow;
    QueryDoneHook OnQueryDone;
    bool KeepOneRow = false;   // every row passes through the first cached row; no byte cap
    qint32 LastResult = 0;
    QString LibVersion;
    QString LibEncoding;

private:
    friend class TLiteStatement;

    // The lock wait and the busy handler for the statement about to run;
    // the database's lock must be held.
    void prepareWait(sqlite3 *handle);
    static int LiteDbFetchRow(void *object, int columnCount, char **values, char **names);
    static int LiteDbBusyRetry(void *object, int tries);
    void startWait();

    // The time left to wait for another program's lock, for the running
    // statement, or for the whole transaction while one is open; each wait
    // ends on the clock, however often the library calls the handler.
    std::chrono::steady_clock::duration m_waitLeft{};
    std::chrono::steady_clock::time_point m_waitStarted;
    std::chrono::steady_clock::duration m_waitLeftAtStart{};
    bool m_transactionWait = false;
    std::uint32_t m_quitsAtStart = 0;   // a quit request after this ends the wait
};

// A statement of a TLiteDB's database made once and run many times with
// values bound to its parameters, so that no text is parsed per row (the
// writer's inserts). Each run takes the database's lock and waits for another
// program's lock as RunQuery does, within a transaction's allowance; it
// answers whether it succeeded and sets the object's LastResult. The
// statement is finalized with this object, which must not outlive its TLiteDB.
class TLiteStatement
{
public:
    TLiteStatement(TLiteDB &db, const char *sql);
    ~TLiteStatement();
    TLiteStatement(const TLiteStatement &) = delete;
    TLiteStatement &operator=(const TLiteStatement &) = delete;

    // Binds the bytes as a text to parameter index (from 1); an empty view is
    // an empty text, never NULL. The bytes must stay valid until run().
    bool bindText(int index, QByteArrayView text);
    bool run();

private:
    TLiteDB &m_db;
    sqlite3_stmt *m_statement = nullptr;
};

// Closes and frees every shared database (store shutdown).
void ReleaseOpenDatabases();

} // namespace store
