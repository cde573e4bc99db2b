/*
 * Sets up each store test and gives raw SQLite access that bypasses the store. SetUp checks the
 * temporary folder and installs a message box handler that records each request and answers Ok. It
 * then binds the store, and TearDown undoes these steps in reverse order. The raw helpers open a
 * fresh connection on every call, so they see a file as another program would. query and digest
 * share one row walker that reports each value with its column index.
 */
#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/SqliteStore.h"

#include <QCryptographicHash>
#include <QFile>

#include <sqlite3.h>

void StoreFixture::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // The previous handler is kept so TearDown can restore it. Until then every request is
    // appended to messages and answered Ok without showing anything.
    m_previousHandler = platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
        messages.push_back(request);
        return platform::MessageAnswer::Ok;
    });
    store::InitSqliteStore();
}

void StoreFixture::TearDown()
{
    store::ReleaseSqliteStore();
    platform::setMessageBoxHandler(m_previousHandler);
}

void StoreFixture::rebind(const QString &libraryPath)
{
    store::ReleaseSqliteStore();
    store::InitSqliteStore(libraryPath);
}

namespace raw {

namespace {

struct Connection
{
    explicit Connection(const QString &path)
    {
        // The open uses CREATE, so a missing path becomes a new empty database. A failed open
        // becomes a test failure, and the destructor still closes whatever handle SQLite returned.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString() << ": " << sqlite3_errmsg(db);
    }
    ~Connection() { sqlite3_close(db); }
    sqlite3 *db = nullptr;
};

} // namespace

// Calls onValue(column, text or null, bytes) for every value, row by row.
template<typename OnValue>
void forEachValue(const QString &path, const QByteArray &sql, OnValue onValue)
{
    Connection c(path);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql.constData() << ": " << sqlite3_errmsg(c.db);
        return;
    }
    // The walk stops at the first step result other than SQLITE_ROW. An error partway through
    // therefore ends it quietly, keeping the values already reported.
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            onValue(i, text, sqlite3_column_bytes(statement, i));
        }
    }
    sqlite3_finalize(statement);
}

Rows query(const QString &path, const QByteArray &sql)
{
    Rows rows;
    forEachValue(path, sql, [&](int column, const char *text, int bytes) {
        // Column 0 starts a new row. A NULL arrives as a null text pointer and becomes a null
        // QByteArray, while an empty text becomes an empty one.
        if (column == 0)
            rows.append(QByteArrayList());
        rows.back().append(text ? QByteArray(text, bytes) : QByteArray());
    });
    return rows;
}

QByteArray digest(const QString &path, const QByteArray &sql)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 values = 0;
    forEachValue(path, sql, [&](int column, const char *text, int bytes) {
        // Each value is prefixed by its column index and its length, or -1 for NULL. This way NULL
        // and empty text hash differently, and so do values shifted between columns.
        const int header[] = {column, text ? bytes : -1};
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(header), sizeof header));
        hash.addData(QByteArrayView(text, text ? bytes : 0));
        ++values;
    });
    // Appending the value count separates results that hold different numbers of values.
    hash.addData(QByteArray::number(values));
    return hash.result();
}

void exec(const QString &path, const QByteArray &sql)
{
    Connection c(path);
    char *message = nullptr;
    if (sqlite3_exec(c.db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK)
        ADD_FAILURE() << sql.constData() << ": " << (message ? message : "");
    sqlite3_free(message);
}

QByteArray integrityCheck(const QString &path)
{
    const Rows rows = query(path, "PRAGMA integrity_check");
    // An empty result gives a null array; otherwise this is the first row's first value, which
    // reads ok for a sound file.
    return rows.isEmpty() ? QByteArray() : rows.front().value(0);
}

} // namespace raw
