#include "panel/vocabulary/PanelDatabase.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"
#include "platform/RegularFile.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace panel {

namespace {

DatabaseError databaseError(const std::exception &e)
{
    const auto *sqlite = dynamic_cast<const SQLite::Exception *>(&e);
    return DatabaseError(e.what(), sqlite ? sqlite->getErrorCode() : 0);
}

} // namespace

bool DatabaseError::busy() const
{
    const int primary = m_resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int ResultTable::rowCount() const
{
    if (!m_hasResult)
        throw DatabaseError("the table holds no result");
    return m_rows;
}

void ResultTable::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        throw DatabaseError("row index out of range");
    m_selected = row;
}

int ResultTable::columnIndex(const QString &column) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i] == column)
            return int(i);
    }
    throw DatabaseError("no such column");
}

QByteArray ResultTable::fieldValue(const QString &column, const QByteArray &defaultValue) const
{
    if (!m_hasResult || m_rows == 0)
        throw DatabaseError("no row selected");
    const int index = columnIndex(column);
    const Cell &cell = m_cells[size_t(m_selected) * m_columns.size() + size_t(index)];
    if (cell.size < 0)
        return defaultValue;
    QByteArray value(cell.size, Qt::Uninitialized);
    const auto begin = m_bytes.begin() + qsizetype(cell.offset);
    std::copy(begin, begin + cell.size, value.data());
    return value;
}

PanelDatabase::PanelDatabase() = default;
PanelDatabase::~PanelDatabase() = default;

void PanelDatabase::open(const QString &path)
{
    m_db.reset();
    if (platform::pathKind(path) != platform::PathKind::RegularFile)
        throw DatabaseError("not a regular file");
    try {
        m_db = std::make_unique<SQLite::Database>(store::SqliteFileName(path).toStdString(), SQLite::OPEN_READWRITE);
    } catch (const std::exception &e) {
        throw databaseError(e);
    }
}

void PanelDatabase::close()
{
    m_db.reset();
}

SQLite::Database &PanelDatabase::db()
{
    if (!m_db)
        throw DatabaseError("no vocabulary is open");
    return *m_db;
}

ResultTable PanelDatabase::query(const QByteArray &sql)
{
    ResultTable table;
    try {
        SQLite::Statement statement(db(), sql.constData());
        const int columns = statement.getColumnCount();
        for (int c = 0; c < columns; ++c)
            table.m_columns.push_back(QString::fromUtf8(statement.getColumnName(c)));
        while (statement.executeStep()) {
            for (int c = 0; c < columns; ++c) {
                const SQLite::Column column = statement.getColumn(c);
                ResultTable::Cell cell;
                if (!column.isNull()) {
                    // Blob access gives the stored bytes of any type.
                    const char *data = static_cast<const char *>(column.getBlob());
                    const int size = column.getBytes();
                    if (qint64(table.m_bytes.size()) + size > std::numeric_limits<qint32>::max())
                        throw DatabaseError("result too large");
                    cell.offset = quint32(table.m_bytes.size());
                    cell.size = size;
                    table.m_bytes.insert(table.m_bytes.end(), data, data + size);
                }
                table.m_cells.push_back(cell);
            }
            ++table.m_rows;
        }
    } catch (const DatabaseError &) {
        throw;
    } catch (const std::exception &e) {
        throw databaseError(e);
    }
    table.m_hasResult = true;
    return table;
}

int PanelDatabase::execute(const QByteArray &sql)
{
    SQLite::Database &database = db();
    ++m_executed;
    // The wait is the library's own time bound, set for this statement only.
    database.setBusyTimeout(store::WriteLockWaitMs);
    try {
        const int changed = database.exec(sql.constData());
        database.setBusyTimeout(0);
        return changed;
    } catch (const std::exception &e) {
        database.setBusyTimeout(0);
        throw databaseError(e);
    }
}

} // namespace panel
