/*
 * Loads the SQLite library at run time and fills the global table Sqlite with its entry points.
 * The static_asserts check each hand-written pointer type against <sqlite3.h>. InitSqliteStore
 * binds once per program and records whether every name was found. ReleaseSqliteStore closes the
 * shared databases, unloads the library and clears the table, after which InitSqliteStore can bind
 * again. SqliteFileName prepares the names passed to the open call.
 */
#include "store/vocabulary/SqliteStore.h"

#include "store/vocabulary/TLiteDB.h"
#include "platform/FileReplace.h"
#include "platform/SystemInfo.h"

#include <QFile>

#include <sqlite3.h>

#include <type_traits>

namespace store {

// The table's types are declared by hand to keep <sqlite3.h> out of the
// header; the library's own declarations prove them right.
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_open), decltype(&sqlite3_open_v2)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_close), decltype(&sqlite3_close)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_exec), decltype(&sqlite3_exec)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_libversion), decltype(&sqlite3_libversion)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_libencoding), decltype(&sqlite3_errmsg)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_error_string), decltype(&sqlite3_errstr)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_get_table), decltype(&sqlite3_get_table)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_free_table), decltype(&sqlite3_free_table)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_freemem), decltype(&sqlite3_free)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_complete), decltype(&sqlite3_complete)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_last_insert_rowid),
                             decltype(&sqlite3_last_insert_rowid)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_interrupt), decltype(&sqlite3_interrupt)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_busy_timeout), decltype(&sqlite3_busy_timeout)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_busy_handler), decltype(&sqlite3_busy_handler)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_changes), decltype(&sqlite3_changes)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_prepare), decltype(&sqlite3_prepare_v2)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_bind_text), decltype(&sqlite3_bind_text)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_step), decltype(&sqlite3_step)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_reset), decltype(&sqlite3_reset)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_column_count), decltype(&sqlite3_column_count)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_column_name), decltype(&sqlite3_column_name)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_column_text), decltype(&sqlite3_column_text)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_column_bytes), decltype(&sqlite3_column_bytes)>);
static_assert(std::is_same_v<decltype(SqliteEntryPoints::sqlite_finalize), decltype(&sqlite3_finalize)>);

// This order must match the bind calls in BindSqliteLibrary, which take names by a running index.
// The reinterpret_cast there would not notice a slot given the wrong function, so the
// static_asserts alone do not guard against a reordering.
const char *const SqliteEntryPointNames[SqliteEntryPointCount] = {
    "sqlite3_open_v2",      "sqlite3_close",      "sqlite3_exec",
    "sqlite3_libversion",   "sqlite3_errmsg",     "sqlite3_errstr",
    "sqlite3_get_table",    "sqlite3_free_table", "sqlite3_free",
    "sqlite3_complete",     "sqlite3_last_insert_rowid", "sqlite3_interrupt",
    "sqlite3_busy_timeout", "sqlite3_busy_handler", "sqlite3_changes",
    "sqlite3_prepare_v2",   "sqlite3_bind_text",  "sqlite3_step",
    "sqlite3_reset",        "sqlite3_column_count", "sqlite3_column_name",
    "sqlite3_column_text",  "sqlite3_column_bytes", "sqlite3_finalize",
};

platform::ModuleHandle SqliteLibraryHandle = nullptr;
bool SqliteLoaded = false;
SqliteEntryPoints Sqlite;
QString NoErrorText;

namespace {

// Stays true from InitSqliteStore until ReleaseSqliteStore even when binding failed, so a failed
// load is not retried before a release.
bool storeBound = false;

} // namespace

QString SqliteLibraryPath(const QString &installFolder)
{
    return installFolder + QLatin1String(names::SqliteLibrary);
}

bool BindSqliteLibrary(const QString &libraryPath)
{
    // When the library cannot be loaded, the handle stays null and every slot keeps what it held.
    SqliteLibraryHandle = platform::loadLibrary(libraryPath);
    if (!SqliteLibraryHandle)
        return false;
    int index = 0;
    bool allFound = true;
    // After the first missing name, every later call returns at once. The index stops advancing
    // and the remaining slots keep nullptr, while slots already filled keep their pointers.
    const auto bind = [&](auto &slot) {
        if (!allFound)
            return;
        const platform::ProcAddress address = platform::procAddress(SqliteLibraryHandle,
                                                                    SqliteEntryPointNames[index++]);
        // The address is cast to the slot's own pointer type, taken from the lambda's deduced
        // reference parameter.
        if (address)
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(address);
        else
            allFound = false;
    };
    SqliteEntryPoints &t = Sqlite;
    bind(t.sqlite_open);
    bind(t.sqlite_close);
    bind(t.sqlite_exec);
    bind(t.sqlite_libversion);
    bind(t.sqlite_libencoding);
    bind(t.sqlite_error_string);
    bind(t.sqlite_get_table);
    bind(t.sqlite_free_table);
    bind(t.sqlite_freemem);
    bind(t.sqlite_complete);
    bind(t.sqlite_last_insert_rowid);
    bind(t.sqlite_interrupt);
    bind(t.sqlite_busy_timeout);
    bind(t.sqlite_busy_handler);
    bind(t.sqlite_changes);
    bind(t.sqlite_prepare);
    bind(t.sqlite_bind_text);
    bind(t.sqlite_step);
    bind(t.sqlite_reset);
    bind(t.sqlite_column_count);
    bind(t.sqlite_column_name);
    bind(t.sqlite_column_text);
    bind(t.sqlite_column_bytes);
    bind(t.sqlite_finalize);
    return allFound;
}

QString SystemErrorText(int code)
{
    return platform::systemErrorText(code);
}

void InitSqliteStore(const QString &libraryPath)
{
    if (storeBound)
        return;
    storeBound = true;
    // A write past a file-size limit then fails and is kept, as on a full
    // disk, instead of killing the program with its changes.
    platform::ignoreFileSizeSignal();
    // SqliteLoaded stays false when the load or any lookup failed, even though the library handle
    // may still be held.
    SqliteLoaded = BindSqliteLibrary(libraryPath);
    // Filled even when binding failed, since the text comes from the platform and not from SQLite.
    NoErrorText = SystemErrorText(0);
}

void ReleaseSqliteStore()
{
    if (!storeBound)
        return;
    // The databases are closed first, while sqlite_close is still bound and the library is still
    // loaded.
    ReleaseOpenDatabases();
    if (SqliteLibraryHandle)
        platform::freeLibrary(SqliteLibraryHandle);
    SqliteLibraryHandle = nullptr;
    SqliteLoaded = false;
    // A default table puts nullptr back in every slot, so no pointer into the unloaded library is
    // left.
    Sqlite = SqliteEntryPoints();
    NoErrorText.clear();
    storeBound = false;
}

QByteArray SqliteFileName(const QString &fileName)
{
    QByteArray name = QFile::encodeName(fileName);
    // The prefix test ignores case and needs the five bytes of "file:". For example,
    // "File:words.db" becomes "./File:words.db", while "data/file:x" is left as it is.
    if (name.size() >= 5 && qstrnicmp(name.constData(), "file:", 5) == 0)
        name.prepend("./");
    return name;
}

} // namespace store
