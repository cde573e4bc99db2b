#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}

namespace platform {
class LockWait;
}

// The panel's access to a vocabulary file: open an existing file, read the
// integers of a query or one row of a query, run a statement that changes
// rows. Every failure raises DatabaseError; its text is for debugging and
// never shown.
namespace panel {

class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const char *what, int resultCode = 0)
        : std::runtime_error(what)
        , m_resultCode(resultCode)
    {
    }
    // Another program held the file locked (past the wait, for a write).
    bool busy() const;
    // A write that is kept and tried again: busy(), or the file system
    // refused it (full, an I/O error, read-only).
    bool keptOut() const;
    // Why, in words for the user.
    QString reason() const;

private:
    int m_resultCode;
};

class PanelDatabase
{
public:
    PanelDatabase();
    ~PanelDatabase();
    PanelDatabase(const PanelDatabase &) = delete;
    PanelDatabase &operator=(const PanelDatabase &) = delete;

    // Opens an existing regular file for reading and writing (a missing file
    // is an error and is never created; a hot journal beside it is rolled back
    // at the first read). Closes what was open.
    void open(const QString &path);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Each throws when nothing is open or the statement fails. A query does
    // not wait for another program's lock: it fails at once (busy()).
    //
    // The first column of every row as an integer (rowids, say).
    std::vector<qint64> queryIntegers(const QByteArray &sql);
    // One row of a query with one integer parameter, kept prepared from its
    // first run until the file is closed: each column's stored bytes (NULL as
    // a null array) into values; false when the query gives no row. It holds
    // no lock once it returns.
    bool queryRow(const QByteArray &sql, qint64 parameter, std::vector<QByteArray> &values);
    // The number of rows changed. Waits for another program's lock for the
    // store's write wait (or until the wait given is over), then fails.
    int execute(const QByteArray &sql);
    int execute(const QByteArray &sql, const platform::LockWait &wait);

    // Statements run by execute() on this object, for tests and benchmarks.
    int executedStatements() const { return m_executed; }

private:
    SQLite::Database &db();

    std::unique_ptr<SQLite::Database> m_db;
    // Kept prepared for queryRow(); made for m_db, dropped before it.
    std::unique_ptr<SQLite::Statement> m_rowQuery;
    QByteArray m_rowQuerySql;
    int m_executed = 0;
};

} // namespace panel
