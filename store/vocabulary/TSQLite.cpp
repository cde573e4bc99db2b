#include "store/vocabulary/TSQLite.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <sqlite3.h>

#include <cstring>

namespace store {

TSQLite::TSQLite(const QString &fileName, OpenMode mode)
{
    if (SqliteLoaded && platform::pathKind(fileName) != platform::PathKind::RegularFile) {
        ErrorMessage = "not a regular file";
    } else if (SqliteLoaded) {
        sqlite3 *handle = nullptr;
        // Without the create flag; the library itself falls back to reading
        // only when the file's permissions refuse writing.
        const int result =
            Sqlite.sqlite_open(SqliteFileName(fileName).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr);
        if (result == SQLITE_OK && handle && mode == OpenMode::ReadOnly)
            Sqlite.sqlite_exec(handle, "PRAGMA query_only=1", nullptr, nullptr, nullptr);
        if (result == SQLITE_OK && handle) {
            Handle = handle;
            LibVersion = QString::fromLatin1(Sqlite.sqlite_libversion());
            LibEncoding = QString::fromLatin1(LibEncodingText);
            IsOpen = true;
            LastError = 0;
        } else if (handle) {
            // A failed open still hands out a handle that carries the message.
            ErrorMessage = Sqlite.sqlite_libencoding(handle);
            Sqlite.sqlite_close(handle);
        }
    }
    LastErrorText = ErrorText(LastError);
}

TSQLite::~TSQLite()
{
    if (IsOpen && Sqlite.sqlite_close)
        Sqlite.sqlite_close(Handle);
    IsOpen = false;
    Handle = nullptr;
}

bool TSQLite::RunQuery(const QByteArray &sql, QStringList *target)
{
    return run(sql, target, nullptr);
}

bool TSQLite::RunQueryBytes(const QByteArray &sql, QByteArrayList *target)
{
    return run(sql, nullptr, target);
}

bool TSQLite::RunQueryRows(const QByteArray &sql, const RowVisitor &visit)
{
    m_visitor = &visit;
    const bool failed = run(sql, nullptr, nullptr);
    m_visitor = nullptr;
    return failed;
}

bool TSQLite::RunWrite(const QByteArray &sql)
{
    return RunWrite(sql, platform::LockWait());
}

bool TSQLite::RunWrite(const QByteArray &sql, const platform::LockWait &wait)
{
    // Set for this statement only: every other statement fails at once.
    const bool waits = IsOpen && Sqlite.sqlite_busy_handler;
    if (waits)
        Sqlite.sqlite_busy_handler(Handle, &lockWaitBusyHandler, const_cast<platform::LockWait *>(&wait));
    const bool failed = run(sql, nullptr, nullptr);
    if (waits)
        Sqlite.sqlite_busy_handler(Handle, nullptr, nullptr);
    return failed;
}

bool TSQLite::Busy() const
{
    return isLockedResult(LastError);
}

bool TSQLite::run(const QByteArray &sql, QStringList *target, QByteArrayList *byteTarget)
{
    LastError = 1;
    if (IsOpen) {
        ErrorMessage.clear();
        InQuery = true;
        m_firstRow = true;
        Target = target;
        ByteTarget = byteTarget;
        if (Target)
            Target->clear();
        if (ByteTarget)
            ByteTarget->clear();
        LastError = execute(sql);
        if (LastError != SQLITE_OK)
            ErrorMessage = Sqlite.sqlite_libencoding(Handle);
        ChangeCount = Sqlite.sqlite_changes(Handle);
        Target = nullptr;
        ByteTarget = nullptr;
        InQuery = false;
        if (OnQueryDone)
            OnQueryDone(*this);
    }
    LastErrorText = ErrorText(LastError);
    return LastError != 0;
}

int TSQLite::execute(const QByteArray &sql)
{
    // Statement by statement, as sqlite3_exec runs them.
    const char *tail = sql.constData();
    int result = SQLITE_OK;
    while (result == SQLITE_OK && *tail) {
        sqlite3_stmt *statement = nullptr;
        result = Sqlite.sqlite_prepare(Handle, tail, -1, &statement, &tail);
        if (result != SQLITE_OK || !statement)
            break;   // none: only blanks or a comment were left
        const int columns = Sqlite.sqlite_column_count(statement);
        while ((result = Sqlite.sqlite_step(statement)) == SQLITE_ROW) {
            if (!takeRow(statement, columns)) {
                result = SQLITE_ABORT;
                break;
            }
        }
        const int finalized = Sqlite.sqlite_finalize(statement);
        if (result == SQLITE_DONE)
            result = finalized;
    }
    return result;
}

bool TSQLite::takeRow(sqlite3_stmt *statement, int columnCount)
{
    if (m_visitor) {
        m_views.resize(size_t(columnCount));
        for (int i = 0; i < columnCount; ++i) {
            // Taken by its length, so that a text holding a NUL is read whole.
            const auto *text = reinterpret_cast<const char *>(Sqlite.sqlite_column_text(statement, i));
            m_views[size_t(i)] = text ? QByteArrayView(text, Sqlite.sqlite_column_bytes(statement, i)) : QByteArrayView();
        }
        // A row the visitor could not take ends the statement as failed:
        // a part of a result must not pass for all of it.
        try {
            (*m_visitor)(m_views.data(), columnCount);
        } catch (...) {
            return false;
        }
        return true;
    }
    if (!OnRow && !Target && !ByteTarget)
        return true;
    m_items.resize(size_t(columnCount));
    // The names are the same on every row of a statement.
    if (m_firstRow) {
        ColumnNames.resize(columnCount);
        for (int i = 0; i < columnCount; ++i) {
            const char *name = Sqlite.sqlite_column_name(statement, i);
            ColumnNames[i] = name ? QByteArray(name) : QByteArray();
            m_items[size_t(i)] = name;
        }
        m_namesText.truncate(0);
        AppendCommaText(m_namesText, m_items.data(), columnCount);
        m_firstRow = false;
    }
    if (ColumnValues.size() != columnCount)
        ColumnValues.resize(columnCount);
    bool holdsNul = false;
    for (int i = 0; i < columnCount; ++i) {
        // Taken by its length, so that a text holding a NUL is read whole.
        const auto *text = reinterpret_cast<const char *>(Sqlite.sqlite_column_text(statement, i));
        const int bytes = Sqlite.sqlite_column_bytes(statement, i);
        QByteArray &value = ColumnValues[i];
        value.truncate(0);   // the buffer is reused from row to row
        if (!text) {
            m_items[size_t(i)] = nullptr;
            continue;
        }
        value.append(text, bytes);
        holdsNul = holdsNul || std::memchr(text, 0, size_t(bytes));
        m_items[size_t(i)] = value.constData();
    }
    // The C strings would end at a NUL: such a row is encoded by length.
    if (holdsNul) {
        m_valuesText = EncodeCommaText(ColumnValues);
    } else {
        m_valuesText.truncate(0);
        AppendCommaText(m_valuesText, m_items.data(), columnCount);
    }

    if (OnRow) {
        // An exception must not leave a statement unfinished.
        try {
            OnRow(*this, columnCount, m_namesText, m_valuesText);
        } catch (...) {
        }
    }
    if (Target) {
        if (Target->isEmpty())
            Target->append(QString::fromUtf8(m_namesText));
        Target->append(QString::fromUtf8(m_valuesText));
    }
    if (ByteTarget) {
        if (ByteTarget->isEmpty())
            ByteTarget->append(m_namesText);
        ByteTarget->append(m_valuesText);
    }
    return true;
}

QString TSQLite::ErrorText(int code)
{
    if (!SqliteLoaded) {
        platform::showMessage(QStringLiteral("Library \"libsqlite3.so.0\" not found."),
                              QStringLiteral("Error loading DLL"), platform::MessageIcon::Error);
        return QString();
    }
    if (code != 0)
        return QString::fromUtf8(Sqlite.sqlite_error_string(code));
    return NoErrorText;
}

} // namespace store
