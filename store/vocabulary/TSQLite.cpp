#include "store/vocabulary/TSQLite.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <sqlite3.h>

namespace store {

namespace {

void assignAll(QByteArrayList &list, const char *const *items, int count)
{
    if (list.size() != count)
        list.resize(count);
    for (int i = 0; i < count; ++i) {
        // Assigning into the existing item reuses its buffer from row to row.
        if (items[i])
            list[i] = items[i];
        else
            list[i].clear();
    }
}

} // namespace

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
    const int primary = LastError & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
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
        char *message = nullptr;
        LastError = Sqlite.sqlite_exec(Handle, sql.constData(), &TSQLite::SqliteRowCallback, this, &message);
        if (message) {
            ErrorMessage = message;
            Sqlite.sqlite_freemem(message);
        }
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

int TSQLite::SqliteRowCallback(void *object, int columnCount, char **values, char **names)
{
    TSQLite &self = *static_cast<TSQLite *>(object);
    if (!self.OnRow && !self.Target && !self.ByteTarget)
        return 0;
    // The names are the same on every row of a statement.
    if (self.m_firstRow) {
        assignAll(self.ColumnNames, names, columnCount);
        self.m_namesText.truncate(0);
        AppendCommaText(self.m_namesText, names, columnCount);
        self.m_firstRow = false;
    }
    assignAll(self.ColumnValues, values, columnCount);
    self.m_valuesText.truncate(0);
    AppendCommaText(self.m_valuesText, values, columnCount);

    if (self.OnRow) {
        // An exception must not unwind through the library's frames.
        try {
            self.OnRow(self, columnCount, self.m_namesText, self.m_valuesText);
        } catch (...) {
        }
    }
    if (self.Target) {
        if (self.Target->isEmpty())
            self.Target->append(QString::fromUtf8(self.m_namesText));
        self.Target->append(QString::fromUtf8(self.m_valuesText));
    }
    if (self.ByteTarget) {
        if (self.ByteTarget->isEmpty())
            self.ByteTarget->append(self.m_namesText);
        self.ByteTarget->append(self.m_valuesText);
    }
    return 0;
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
