/*
 * Wraps one SQLiteCpp database held in m_db: open replaces it, and close drops the cached row
 * statement before the database it was prepared on. Every failure from SQLite or another
 * std::exception becomes a DatabaseError carrying the SQLite result code, or 0 when there is none;
 * busy, keptOut and reason classify that code through store functions. Only execute installs a
 * busy handler, and only for its own call, so queries meet a lock with an immediate failure.
 */
#include "panel/vocabulary/PanelDatabase.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"
#include "platform/FileReplace.h"
#include "platform/RegularFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>


namespace panel {

namespace {

DatabaseError databaseError(const std::exception &e)
{
    // Exceptions that are not SQLite's carry result code 0.
    const auto *sqlite = dynamic_cast<const SQLite::Exception *>(&e);
    return DatabaseError(e.what(), sqlite ? sqlite->getErrorCode() : 0);
}

} // namespace

bool DatabaseError::busy() const
{
    return store::isLockedResult(m_resultCode);
}

bool DatabaseError::keptOut() const
{
    return store::isKeptWriteResult(m_resultCode);
}

QString DatabaseError::reason() const
{
    return store::keptWriteReason(m_resultCode, QString::fromUtf8(what()));
}

PanelDatabase::PanelDatabase() = default;
PanelDatabase::~PanelDatabase() = default;

void PanelDatabase::open(const QString &path)
{
    // Closing first means a failed open leaves nothing open.
    close();
    // A write past a file-size limit fails and is kept instead of killing the panel.
    platform::ignoreFileSizeSignal();
    // This check raises a DatabaseError with code 0 before SQLite sees the path.
    if (platform::pathKind(path) != platform::PathKind::RegularFile)
        throw DatabaseError("not a regular file");
    try {
        // OPEN_READWRITE without OPEN_CREATE makes a missing file fail instead of creating an
        // empty database.
        m_db = std::make_unique<SQLite::Database>(store::SqliteFileName(path).toStdString(), SQLite::OPEN_READWRITE);
    } catch (const std::exception &e) {
        throw databaseError(e);
    }
}

void PanelDatabase::close()
{
    m_rowQuery.reset();
    m_rowQuerySql.clear();
    m_db.reset();
}

SQLite::Database &PanelDatabase::db()
{
    if (!m_db)
        throw DatabaseError("no vocabulary is open");
    return *m_db;
}

std::vector<qint64> PanelDatabase::queryIntegers(const QByteArray &sql)
{
    std::vector<qint64> values;
    try {
        SQLite::Statement statement(db(), sql.constData());
        while (statement.executeStep())
            values.push_back(statement.getColumn(0).getInt64());
        // Growing doubles the room; the list stays for the whole run.
        values.shrink_to_fit();
    } catch (const DatabaseError &) {
        // DatabaseError derives from std::exception; without this catch, the one below would wrap
        // it again and lose its result code.
        throw;
    } catch (const std::exception &e) {
        throw databaseError(e);
    }
    return values;
}

bool PanelDatabase::queryRow(const QByteArray &sql, qint64 parameter, std::vector<QByteArray> &values)
{
    try {
        // Only one statement is cached, so alternating between two SQL texts prepares again on
        // every call.
        if (!m_rowQuery || m_rowQuerySql != sql) {
            m_rowQuery.reset();
            m_rowQuery = std::make_unique<SQLite::Statement>(db(), sql.constData());
            m_rowQuerySql = sql;
        }
        SQLite::Statement &statement = *m_rowQuery;
        // A statement left on its row would keep the file's read lock, and
        // with it every other program's writes, until the next tick.
        struct Reset
        {
            SQLite::Statement &statement;
            // Runs on each way out of the try block, including the false return and a throw from
            // bind or getColumn.
            ~Reset() { statement.tryReset(); }
        } reset{statement};
        // Index 1 is the query's first parameter.
        statement.bind(1, int64_t(parameter));
        if (!statement.executeStep())
            return false;
        const int columns = statement.getColumnCount();
        values.resize(size_t(columns));
        for (int c = 0; c < columns; ++c) {
            const SQLite::Column column = statement.getColumn(c);
            if (column.isNull())
                values[size_t(c)] = QByteArray();
            else
                values[size_t(c)] = QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes());
        }
        return true;
    } catch (const DatabaseError &) {
        throw;
    } catch (const std::exception &e) {
        throw databaseError(e);
    }
}

int PanelDatabase::execute(const QByteArray &sql)
{
    return execute(sql, platform::LockWait());
}

int PanelDatabase::execute(const QByteArray &sql, const platform::LockWait &wait)
{
    SQLite::Database &database = db();
    // Counted before exec, so failing statements count too.
    ++m_executed;
    // For this statement only: every other one fails at once.
    sqlite3_busy_handler(database.getHandle(), &store::lockWaitBusyHandler, const_cast<platform::LockWait *>(&wait));
    try {
        const int changed = database.exec(sql.constData());
        // The handler is removed on success here and on failure below, so later queries again fail
        // at once on a lock.
        sqlite3_busy_handler(database.getHandle(), nullptr, nullptr);
        return changed;
    } catch (const std::exception &e) {
        sqlite3_busy_handler(database.getHandle(), nullptr, nullptr);
        throw databaseError(e);
    }
}

} // namespace panel
