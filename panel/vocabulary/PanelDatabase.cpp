#include "panel/vocabulary/PanelDatabase.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <limits>

namespace panel {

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

void PanelDatabase::open(const QString &path, int busyWaitMs)
{
    m_db.reset();
    try {
        m_db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE, busyWaitMs);
    } catch (const std::exception &e) {
        throw DatabaseError(e.what());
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
        throw DatabaseError(e.what());
    }
    table.m_hasResult = true;
    return table;
}

int PanelDatabase::execute(const QByteArray &sql)
{
    SQLite::Database &database = db();
    ++m_executed;
    try {
        return database.exec(sql.constData());
    } catch (const std::exception &e) {
        throw DatabaseError(e.what());
    }
}

} // namespace panel
