/*
 * Shares one SQLite connection per file name among TLiteDB objects through a process-wide map
 * guarded by a mutex. Each entry is a reference-counted TBaseInfo holding the handle, a
 * per-connection lock and the file's device and inode. RunQuery runs SQL through sqlite3_exec and
 * fills the reused RowCache from the row callback, while a busy handler retries within a wait
 * bound. A transaction shares one wait bound across its statements and holds the connection lock
 * from BeginTransaction until its commit or rollback.
 */
#include "store/vocabulary/TLiteDB.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"
#include "platform/LockWait.h"
#include "platform/RegularFile.h"

#include <QHash>

#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <utility>
#include <cstring>
#include <thread>

namespace store {

namespace {

struct SharedDatabases
{
    std::mutex OpenDatabasesLock;
    QHash<QString, TBaseInfo *> OpenDatabases;
};

SharedDatabases &shared()
{
    static SharedDatabases databases;
    return databases;
}

void closeAndFree(TBaseInfo *info)
{
    if (info->Handle && Sqlite.sqlite_close)
        Sqlite.sqlite_close(info->Handle);
    delete info;
}

std::optional<std::pair<quint64, quint64>> fileIdentity(const QByteArray &fileName)
{
    struct stat status;
    if (::stat(fileName.constData(), &status) != 0)
        return std::nullopt;
    return std::make_pair(quint64(status.st_dev), quint64(status.st_ino));
}

// Opens the file into the record; answers whether a handle came back.
bool openInto(TBaseInfo &info, const QString &fileName)
{
    const QByteArray name = SqliteFileName(fileName);
    if (platform::pathKind(fileName) == platform::PathKind::Other)
        return false;
    sqlite3 *handle = nullptr;
    const int result = Sqlite.sqlite_open(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                          nullptr);
    // A failed open can still hand back a handle; it is closed so that only a working handle is
    // kept.
    if (result != SQLITE_OK || !handle) {
        if (handle)
            Sqlite.sqlite_close(handle);
        return false;
    }
    info.Handle = handle;
    // The identity is read after the open, so a file just created has one. A failed stat records 0
    // and 0.
    const auto identity = fileIdentity(name);
    info.Device = identity ? identity->first : 0;
    info.Inode = identity ? identity->second : 0;
    return true;
}

// Returns false when there is no handle, when the name no longer exists, or when it now names
// another file (a replaced file has a new inode). Each of these cases makes UseDatabase reopen.
bool holdsTheNamedFile(const TBaseInfo &info, const QString &fileName)
{
    if (!info.Handle)
        return false;
    const auto identity = fileIdentity(SqliteFileName(fileName));
    return identity && identity->first == info.Device && identity->second == info.Inode;
}

} // namespace

void ReleaseOpenDatabases()
{
    SharedDatabases &s = shared();
    const std::lock_guard guard(s.OpenDatabasesLock);
    for (TBaseInfo *info : std::as_const(s.OpenDatabases))
        closeAndFree(info);
    s.OpenDatabases.clear();
}

TLiteDB::TLiteDB(const QString &fileName)
{
    if (!fileName.isEmpty())
        UseDatabase(fileName);
}

TLiteDB::~TLiteDB() = default;

void TLiteDB::UseDatabase(const QString &fileName)
{
    if (!SqliteLoaded)
        return;
    SharedDatabases &s = shared();
    const std::lock_guard guard(s.OpenDatabasesLock);

    // The previous file is given up first, and the last object leaving a connection closes and
    // frees it.
    if (!DatabaseFile.isEmpty()) {
        const auto listed = s.OpenDatabases.find(DatabaseFile);
        if (listed != s.OpenDatabases.end() && --listed.value()->RefCount == 0) {
            closeAndFree(listed.value());
            s.OpenDatabases.erase(listed);
        }
    }
    BaseInfo = nullptr;
    DatabaseFile.clear();
    if (fileName.isEmpty())
        return;

    // The key is the file name exactly as given, so two spellings of one path get two connections.
    // A failed open still leaves the record here with no handle: its users fail in RunQuery, and
    // the next UseDatabase of the name tries the open again.
    TBaseInfo *&info = s.OpenDatabases[fileName];
    if (!info) {
        info = new TBaseInfo;
        info->RefCount = 1;
        if (openInto(*info, fileName)) {
            LibVersion = QString::fromLatin1(Sqlite.sqlite_libversion());
            LibEncoding = QString::fromLatin1(LibEncodingText);
        }
    } else {
        ++info->RefCount;
        // A handle on a file that has lost its name would make every later
        // write to that name fail (or land in the unlinked file).
        if (!holdsTheNamedFile(*info, fileName) && info->Lock.try_lock()) {
            if (info->Handle)
                Sqlite.sqlite_close(info->Handle);
            info->Handle = nullptr;
            openInto(*info, fileName);
            info->Lock.unlock();
        }
    }
    BaseInfo = info;
    DatabaseFile = fileName;
}

bool TLiteDB::RunQuery(const QByteArray &sql)
{
    if (!SqliteLoaded || !BaseInfo || !BaseInfo->Handle)
        return false;
    ColumnNames.clear();
    RowCount = 0;
    sqlite3 *handle = BaseInfo->Handle;
    {
        const std::lock_guard guard(BaseInfo->Lock);
        prepareWait(handle);
        ResultBytes = 0;
        if (!sql.isEmpty()) {
            char *message = nullptr;
            LastResult = Sqlite.sqlite_exec(handle, sql.constData(), &TLiteDB::LiteDbFetchRow, this, &message);
            if (message)
                Sqlite.sqlite_freemem(message);
        }
        // For example, after a 5-row result a 3-row query refills slots 1 to 3 and drops 4 and 5.
        // With KeepOneRow the single slot stays.
        if (!KeepOneRow && RowCache.size() > size_t(RowCount))
            RowCache.resize(size_t(RowCount));
        RowsAffected = Sqlite.sqlite_changes(handle);
        LastInsertRowId = Sqlite.sqlite_last_insert_rowid(handle);
    }
    // Names come from the first row, so a query that returns no rows reports zero columns.
    ColumnCount = qint32(ColumnNames.size());
    const bool succeeded = LastResult == SQLITE_OK;
    if (OnQueryDone) {
        try {
            OnQueryDone(*this);
        } catch (...) {
        }
    }
    return succeeded;
}

void TLiteDB::prepareWait(sqlite3 *handle)
{
    // Outside a transaction each statement starts a fresh wait bound; inside one it continues the
    // bound that BeginTransaction started.
    if (!m_transactionWait)
        startWait();
    // The handler replaces the timeout in the library, so only the handler acts.
    Sqlite.sqlite_busy_timeout(handle, 2);
    Sqlite.sqlite_busy_handler(handle, &TLiteDB::LiteDbBusyRetry, this);
}

int TLiteDB::LiteDbFetchRow(void *object, int columnCount, char **values, char **names)
{
    TLiteDB &self = *static_cast<TLiteDB *>(object);
    ++self.RowCount;
    // With KeepOneRow every row overwrites slot 1, so only the last row remains. Otherwise row n
    // goes to slot n.
    const size_t position = self.KeepOneRow ? 1 : size_t(self.RowCount);
    TResultRow *row;
    if (self.RowCache.size() < position) {
        self.RowCache.push_back(std::make_unique<TResultRow>());
        row = self.RowCache.back().get();
        row->Names = &self.ColumnNames;
    } else {
        row = self.RowCache[position - 1].get();
    }
    // Refilling in place keeps the buffers of a reused row.
    row->resize(columnCount);
    row->NotNull.resize(columnCount);
    for (int i = 0; i < columnCount; ++i) {
        const char *value = values[i];
        if (value) {
            (*row)[i] = value;
            self.ResultBytes += qint64(std::strlen(value));
        } else {
            (*row)[i].clear();
        }
        row->NotNull[i] = value != nullptr;
    }
    if (self.ColumnNames.isEmpty()) {
        for (int i = 0; i < columnCount; ++i)
            self.ColumnNames.append(QByteArray(names[i]));
    }
    if (self.OnRow) {
        try {
            self.OnRow(self, *row);
        } catch (...) {
        }
    }
    // A nonzero return makes sqlite3_exec stop with SQLITE_ABORT, so a result past MaxResultBytes
    // fails the query. A KeepOneRow query is never stopped this way.
    return !self.KeepOneRow && self.ResultBytes > self.MaxResultBytes ? 1 : 0;
}

int TLiteDB::LiteDbBusyRetry(void *object, int tries)
{
    TLiteDB &self = *static_cast<TLiteDB *>(object);
    const auto now = std::chrono::steady_clock::now();
    // The library counts the calls of one wait from 0.
    if (tries == 0) {
        self.m_waitStarted = now;
        self.m_waitLeftAtStart = self.m_waitLeft;
    }
    // Each busy wait spends from what the last one left. With a bound of 5 s, a first wait of 2 s
    // leaves the next one 3 s.
    self.m_waitLeft = self.m_waitLeftAtStart - (now - self.m_waitStarted);
    // Returning 0 gives up, and the statement fails with SQLITE_BUSY. A quit request made since
    // startWait also ends the wait.
    if (self.m_waitLeft <= std::chrono::steady_clock::duration::zero() || platform::quitRequests() != self.m_quitsAtStart)
        return 0;
    if (self.SleepOnBusy)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
        std::this_thread::yield();
    return 1;
}

void TLiteDB::startWait()
{
    m_waitLeft = platform::lockWaitBound();
    m_quitsAtStart = platform::quitRequests();
}

void TLiteDB::Lock()
{
    if (BaseInfo)
        BaseInfo->Lock.lock();
}

void TLiteDB::Unlock()
{
    if (BaseInfo)
        BaseInfo->Lock.unlock();
}

bool TLiteDB::BeginTransaction()
{
    if (!BaseInfo)
        return false;
    // The connection lock taken here is held across every statement and is released only by
    // CommitTransaction or RollbackTransaction.
    Lock();
    startWait();
    m_transactionWait = true;
    // IMMEDIATE takes the file's write lock at once, so any wait for another program happens here
    // rather than at the first write.
    const bool begun = RunQuery("BEGIN IMMEDIATE");
    // Without a transaction each statement waits on its own again.
    m_transactionWait = begun;
    return begun;
}

bool TLiteDB::CommitTransaction()
{
    if (!BaseInfo)
        return false;
    // m_transactionWait is still set here, so the commit spends what is left of the transaction's
    // wait bound.
    const bool succeeded = RunQuery("COMMIT");
    m_transactionWait = false;
    Unlock();
    return succeeded;
}

bool TLiteDB::RollbackTransaction()
{
    if (!BaseInfo)
        return false;
    const bool succeeded = RunQuery("ROLLBACK");
    m_transactionWait = false;
    Unlock();
    return succeeded;
}

TLiteStatement::TLiteStatement(TLiteDB &db, const char *sql)
    : m_db(db)
{
    if (!SqliteLoaded || !db.BaseInfo || !db.BaseInfo->Handle)
        return;
    const std::lock_guard guard(db.BaseInfo->Lock);
    // A length of -1 reads sql up to its terminating NUL. On failure m_statement ends up null, so
    // bindText and run return false.
    if (Sqlite.sqlite_prepare(db.BaseInfo->Handle, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        Sqlite.sqlite_finalize(m_statement);
        m_statement = nullptr;
    }
}

TLiteStatement::~TLiteStatement()
{
    if (m_statement)
        Sqlite.sqlite_finalize(m_statement);
}

bool TLiteStatement::bindText(int index, QByteArrayView text)
{
    if (!m_statement)
        return false;
    // The library binds NULL for a null pointer, and an empty view may have one.
    const char *bytes = text.isEmpty() ? "" : text.data();
    // SQLITE_STATIC tells the library not to copy, so the viewed bytes must stay valid for as long
    // as run uses this binding.
    return Sqlite.sqlite_bind_text(m_statement, index, bytes, int(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

bool TLiteStatement::run()
{
    if (!m_statement || !m_db.BaseInfo || !m_db.BaseInfo->Handle)
        return false;
    const std::lock_guard guard(m_db.BaseInfo->Lock);
    m_db.prepareWait(m_db.BaseInfo->Handle);
    const int stepped = Sqlite.sqlite_step(m_statement);
    // The reset answers the step's error again; the step's own code counts.
    Sqlite.sqlite_reset(m_statement);
    // Only one step is taken, so a statement that returns rows counts as done at its first row.
    // The reset keeps the bindings, so run can be called again.
    m_db.LastResult = stepped == SQLITE_DONE || stepped == SQLITE_ROW ? SQLITE_OK : stepped;
    return m_db.LastResult == SQLITE_OK;
}

} // namespace store
