#pragma once

#include "platform/Library.h"
#include "store/folders/DataFolders.h"

#include <QString>

// The run-time binding of the SQLite 3 library and the store's start-up and
// shutdown. The programs do not link SQLite: each loads it when it starts and
// keeps running without it, in which case every query of the store fails.
struct sqlite3;
struct sqlite3_stmt;

namespace store {

using SqliteRowCallback = int (*)(void *argument, int columnCount, char **values, char **names);
using SqliteBusyHandler = int (*)(void *argument, int tries);

// One pointer per entry point, in the order they are looked up. SQLite 3 has
// no encoding call; its slot holds sqlite3_errmsg, which gives the open's error
// message, and the encoding is always UTF-8. After the fifteen calls of the
// query classes come the prepared-statement calls the writer inserts its rows
// with, bound values instead of literals parsed row by row.
struct SqliteEntryPoints
{
    int (*sqlite_open)(const char *fileName, sqlite3 **handle, int flags, const char *vfs) = nullptr;
    int (*sqlite_close)(sqlite3 *handle) = nullptr;
    int (*sqlite_exec)(sqlite3 *handle, const char *sql, SqliteRowCallback callback, void *argument,
                       char **errorMessage) = nullptr;
    const char *(*sqlite_libversion)() = nullptr;
    const char *(*sqlite_libencoding)(sqlite3 *handle) = nullptr;
    const char *(*sqlite_error_string)(int code) = nullptr;
    int (*sqlite_get_table)(sqlite3 *handle, const char *sql, char ***result, int *rows, int *columns,
                            char **errorMessage) = nullptr;
    void (*sqlite_free_table)(char **result) = nullptr;
    void (*sqlite_freemem)(void *memory) = nullptr;
    int (*sqlite_complete)(const char *sql) = nullptr;
    long long (*sqlite_last_insert_rowid)(sqlite3 *handle) = nullptr;
    void (*sqlite_interrupt)(sqlite3 *handle) = nullptr;
    int (*sqlite_busy_timeout)(sqlite3 *handle, int milliseconds) = nullptr;
    int (*sqlite_busy_handler)(sqlite3 *handle, SqliteBusyHandler handler, void *argument) = nullptr;
    int (*sqlite_changes)(sqlite3 *handle) = nullptr;
    // The writer binds its values and the reads step through a prepared
    // statement, so that a value is taken by its length: the row callback of
    // sqlite3_exec sees C strings only.
    int (*sqlite_prepare)(sqlite3 *handle, const char *sql, int bytes, sqlite3_stmt **statement,
                          const char **tail) = nullptr;
    int (*sqlite_bind_text)(sqlite3_stmt *statement, int index, const char *text, int bytes,
                            void (*destructor)(void *)) = nullptr;
    int (*sqlite_step)(sqlite3_stmt *statement) = nullptr;
    int (*sqlite_reset)(sqlite3_stmt *statement) = nullptr;
    int (*sqlite_column_count)(sqlite3_stmt *statement) = nullptr;
    const char *(*sqlite_column_name)(sqlite3_stmt *statement, int column) = nullptr;
    const unsigned char *(*sqlite_column_text)(sqlite3_stmt *statement, int column) = nullptr;
    int (*sqlite_column_bytes)(sqlite3_stmt *statement, int column) = nullptr;
    int (*sqlite_finalize)(sqlite3_stmt *statement) = nullptr;
};

inline constexpr int SqliteEntryPointCount = 24;
// The names looked up, in order; the first one missing ends the binding.
extern const char *const SqliteEntryPointNames[SqliteEntryPointCount];

inline constexpr char LibEncodingText[] = "UTF-8";

// Store state, one set per program.
extern platform::ModuleHandle SqliteLibraryHandle;
extern bool SqliteLoaded;           // the library loaded and every name was found
extern SqliteEntryPoints Sqlite;
extern QString NoErrorText;         // the text for result code 0

// The library file the screen saver loads: its install folder (ending in '/')
// followed directly by the library name; an empty folder gives the bare name.
QString SqliteLibraryPath(const QString &installFolder);

// Loads the library and fills the entry-point table in order; false when the
// library cannot be loaded or a name is missing (the rest are not looked up).
// A library that loaded but lacked a name stays loaded until the store is released.
bool BindSqliteLibrary(const QString &libraryPath);

// The system's message text for an error number; -1 stands for errno.
QString SystemErrorText(int code);

// Store start-up, once per program before any vocabulary is opened. The builder
// and the configurator pass the bare name (their run path finds a copy in their
// own folder first), the screen saver SqliteLibraryPath(InstallFolder). A
// missing library is not reported here but by TSQLite. Ignored while bound.
void InitSqliteStore(const QString &libraryPath = QString::fromLatin1(names::SqliteLibrary));

// Store shutdown at program end: closes the shared databases of TLiteDB (no
// TLiteDB object may outlive this), unloads the library and returns the store
// to its unbound state.
void ReleaseSqliteStore();

// The file name as the library expects it. The library reads names that begin
// with "file:" as URIs (with options that change what is opened); such a
// relative name is prefixed with "./" so that it names the file literally.
QByteArray SqliteFileName(const QString &fileName);

} // namespace store
