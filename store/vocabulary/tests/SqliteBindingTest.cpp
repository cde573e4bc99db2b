/*
 * Checks how the store binds the SQLite library at run time: the system library by its bare name,
 * release back to the unbound state, loading from an install folder, and fake libraries that each
 * lack one entry point. A library that lacks any name leaves SqliteLoaded false but stays loaded;
 * each TSQLite then reports the missing library in a message box and runs nothing, while each
 * TLiteDB call fails without a message and without creating the file.
 */
#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TLiteDB.h"
#include "store/vocabulary/TSQLite.h"

#include <cerrno>

using namespace store;

namespace {

// Built beside the tests: fake-sqlite/libfake_sqlite_<n>.so lacks name n (0: none).
QString fakeLibrary(int missing)
{
    // FAKE_SQLITE_DIR comes from the build; number 0 is the library that exports every name.
    return QStringLiteral(FAKE_SQLITE_DIR "/libfake_sqlite_%1.so").arg(missing);
}

using SqliteBinding = StoreFixture;

} // namespace

TEST_F(SqliteBinding, BindsTheSystemLibraryByItsBareName)
{
    ASSERT_TRUE(SqliteLoaded);
    EXPECT_NE(SqliteLibraryHandle, nullptr);
    EXPECT_NE(Sqlite.sqlite_changes, nullptr);
    // NoErrorText holds the system's text for error 0 while the library is bound; release empties
    // it again.
    EXPECT_EQ(NoErrorText, SystemErrorText(0));
    EXPECT_FALSE(NoErrorText.isEmpty());

    TSQLite db(path("none.lxdb"));
    EXPECT_EQ(TSQLite::ErrorText(0), NoErrorText);
    // ErrorText takes SQLite's text for a result code; 5 is SQLITE_BUSY.
    EXPECT_EQ(TSQLite::ErrorText(5), QStringLiteral("database is locked"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SqliteBinding, ReleaseReturnsTheStoreToItsUnboundState)
{
    ReleaseSqliteStore();
    EXPECT_FALSE(SqliteLoaded);
    EXPECT_EQ(SqliteLibraryHandle, nullptr);
    EXPECT_EQ(Sqlite.sqlite_open, nullptr);
    EXPECT_TRUE(NoErrorText.isEmpty());
}

TEST_F(SqliteBinding, ScreenSaverLoadsFromItsInstallFolder)
{
    // An empty folder gives the bare file name; a folder is put in front as given, so it must end
    // in a slash.
    EXPECT_EQ(SqliteLibraryPath(QString()), QStringLiteral("libsqlite3.so.0"));
    EXPECT_EQ(SqliteLibraryPath(QStringLiteral("/opt/lexamore/")), QStringLiteral("/opt/lexamore/libsqlite3.so.0"));

    // An install folder without the library: missing, even though the system has one.
    rebind(SqliteLibraryPath(path(QString()) + u'/'));
    EXPECT_FALSE(SqliteLoaded);
    EXPECT_EQ(SqliteLibraryHandle, nullptr);
}

TEST_F(SqliteBinding, LibraryExportingAllNamesBinds)
{
    rebind(fakeLibrary(0));
    EXPECT_TRUE(SqliteLoaded);
}

class SqliteBindingMissingName : public StoreFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(SqliteBindingMissingName, BindsAsMissingAndEveryQueryReportsIt)
{
    const int missing = GetParam();
    rebind(fakeLibrary(missing));
    // Parameters count from 1 while the names are indexed from 0.
    EXPECT_FALSE(SqliteLoaded) << "missing " << SqliteEntryPointNames[missing - 1];
    // A library that lacked a name stays loaded until the store is released.
    EXPECT_NE(SqliteLibraryHandle, nullptr);

    {
        TSQLite db(path("a.lxdb"));
        EXPECT_FALSE(db.IsOpen);
        // With no library the reader answers true (failed) and fills no lines; the failed open and
        // the two queries leave three messages, all the same.
        EXPECT_TRUE(db.RunQuery("SELECT 1"));
        QStringList lines;
        EXPECT_TRUE(db.RunQuery("SELECT 1", &lines));
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_TRUE(db.LastErrorText.isEmpty());
    }
    ASSERT_EQ(messages.size(), 3u);
    for (const platform::MessageRequest &m : messages) {
        EXPECT_EQ(m.text, QStringLiteral("Library \"libsqlite3.so.0\" not found."));
        EXPECT_EQ(m.caption, QStringLiteral("Error loading DLL"));
        EXPECT_EQ(m.icon, platform::MessageIcon::Error);
    }

    // The writer does nothing and reports failure without a message.
    TLiteDB writer(path("b.lxdb"));
    // No connection is made, so BaseInfo stays null and each call after it fails.
    EXPECT_EQ(writer.BaseInfo, nullptr);
    EXPECT_FALSE(writer.BeginTransaction());
    EXPECT_FALSE(writer.RunQuery("CREATE TABLE t (x)"));
    EXPECT_FALSE(writer.CommitTransaction());
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_FALSE(QFile::exists(path("b.lxdb")));
}

// One instance for each entry point, named after the name its library lacks.
INSTANTIATE_TEST_SUITE_P(EachPosition, SqliteBindingMissingName, ::testing::Range(1, SqliteEntryPointCount + 1),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return std::string(SqliteEntryPointNames[info.param - 1]);
                         });

TEST(SqliteStoreErrors, SystemErrorTextTakesTheSystemsText)
{
    EXPECT_EQ(SystemErrorText(ENOENT), QStringLiteral("No such file or directory"));
    // With -1 the text is taken from errno, which is set just before.
    errno = EACCES;
    EXPECT_EQ(SystemErrorText(-1), QStringLiteral("Permission denied"));
}
