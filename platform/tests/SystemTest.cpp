#include "platform/Library.h"
#include "platform/Registry.h"
#include "platform/SystemInfo.h"
#include "platform/WinColor.h"

#include "tests/support/TempEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace platform;

namespace {

TEST(SystemInfoTest, ReportsTheNtFamilyUnlessForced)
{
    EXPECT_EQ(platformId(), PlatformWin32NT);
    setPlatformIdForTesting(PlatformWin32Windows);
    EXPECT_EQ(platformId(), PlatformWin32Windows);
    setPlatformIdForTesting(0);
    EXPECT_EQ(platformId(), PlatformWin32NT);
}

TEST(SystemInfoTest, ProgramFolderIsTheExecutablesFolder)
{
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath() + u'/');
}

// Paths are bytes, folder texts UTF-8: a folder whose bytes have no text is
// named where nothing can be made, so that no write lands in the folder its
// lossy text would name (beside HOME); a UTF-8 name of any kind is kept.
TEST(SystemInfoTest, UserFoldersAreTheirBytesOrNamedWhereNothingCanBeMade)
{
    const struct
    {
        const char *name;
        QByteArray home;            // below the test's root; empty: unset
        QByteArray dataHome;        // likewise; empty: unset
        const char *problemNames;   // nullptr: the folders are named
        bool dataHomeNamed;
        bool configHomeNamed;
    } cases[] = {
        {"UTF-8 beyond ASCII", "/h\xc3\xa9me \xe3\x80\x80x/", "", nullptr, true, true},
        {"a Latin-1 HOME", "/h\xe9me", "", "HOME", false, false},
        // The config folder is still HOME's.
        {"a Latin-1 HOME with a UTF-8 XDG_DATA_HOME", "/h\xe9me", "/data", "HOME", true, false},
        {"a Latin-1 XDG_DATA_HOME", "/home2", "/d\xe9ta", "XDG_DATA_HOME", false, true},
        {"no HOME", "", "", "HOME", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment env;
        const QByteArray root = QFile::encodeName(env.root());
        if (c.home.isEmpty()) {
            qunsetenv("HOME");
        } else {
            ASSERT_EQ(::mkdir((root + c.home).constData(), 0700), 0);
            qputenv("HOME", root + c.home);
        }
        qunsetenv("XDG_CONFIG_HOME");
        if (c.dataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", root + c.dataHome);
        const QStringList before = QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        const QString problem = userFoldersProblem();
        if (!c.problemNames) {
            EXPECT_EQ(problem, QString());
            EXPECT_EQ(QFile::encodeName(userDataHome()), root + QByteArray("/h\xc3\xa9me \xe3\x80\x80x/.local/share"));
            EXPECT_TRUE(writeRegistryString(QStringLiteral("software\\Test"), QStringLiteral("Value"), QStringLiteral("x")));
            EXPECT_TRUE(QFile::exists(userConfigHome() + QStringLiteral("/lexamore/registry.ini")));
            continue;
        }
        EXPECT_TRUE(problem.startsWith(QLatin1String(c.problemNames))) << problem.toStdString();
        // The registry's write makes its folder when it can: here it cannot.
        EXPECT_EQ(writeRegistryString(QStringLiteral("software\\Test"), QStringLiteral("Value"), QStringLiteral("x")),
                  c.configHomeNamed);
        EXPECT_EQ(writeRegistryString(QLatin1String(RunKey), QStringLiteral("LxBPanel"), QStringLiteral("/bin/true")),
                  c.configHomeNamed);
        EXPECT_EQ(QDir().mkpath(userDataHome() + QStringLiteral("/Lexamore")), c.dataHomeNamed);
        EXPECT_EQ(QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << "made beside HOME";
    }
}

TEST(SystemInfoTest, ErrorTexts)
{
    EXPECT_FALSE(systemErrorText(ENOENT).isEmpty());
    EXPECT_NE(systemErrorText(ENOENT), systemErrorText(EACCES));
    errno = EACCES;
    EXPECT_EQ(systemErrorText(-1), systemErrorText(EACCES));
}

TEST(LibraryTest, LoadsLibrariesAndEntryPoints)
{
    // A bare name is found in the program's own folder (run path $ORIGIN).
    // The address sanitizer's own dlopen stands between, and the run path of
    // the caller it passes on is its own: there the module is named whole.
#ifdef __SANITIZE_ADDRESS__
    ModuleHandle own = loadLibrary(programFolder() + QStringLiteral("liblexamore-test-module.so"));
#else
    ModuleHandle own = loadLibrary(QStringLiteral("liblexamore-test-module.so"));
#endif
    ASSERT_NE(own, nullptr) << lastLibraryError().toStdString();
    const auto answer = reinterpret_cast<int (*)()>(procAddress(own, "lexamoreTestModuleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(procAddress(own, "noSuchEntryPoint"), nullptr);
    EXPECT_FALSE(lastLibraryError().isEmpty());
    freeLibrary(own);

    ModuleHandle sqlite = loadLibrary(QStringLiteral("libsqlite3.so.0"));
    ASSERT_NE(sqlite, nullptr);
    const auto version = reinterpret_cast<const char *(*)()>(procAddress(sqlite, "sqlite3_libversion"));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version()[0], '3');
    freeLibrary(sqlite);

    TempEnvironment env;
    struct Row { const char *name; QString file; };
    const Row missing[] = {
        {"unknown name", QStringLiteral("libno-such-library.so.7")},
        {"missing path", programFolder() + QStringLiteral("no-such-library.so")},
        {"not a library", env.writeFile(QStringLiteral("libtext.so"), "not a library")},
        {"empty name", QString()},
    };
    for (const Row &row : missing) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(loadLibrary(row.file), nullptr);
    }
    EXPECT_EQ(procAddress(nullptr, "sqlite3_libversion"), nullptr);
    freeLibrary(nullptr);
}

TEST(WinColorTest, ConvertsBothWays)
{
    struct Row { const char *name; qint64 value; QColor color; };
    const Row rows[] = {
        {"red is the low byte", 255, QColor(255, 0, 0)},
        {"green", 65280, QColor(0, 255, 0)},
        {"blue is the third byte", 16711680, QColor(0, 0, 255)},
        {"black", 0, QColor(0, 0, 0)},
        {"white", 16777215, QColor(255, 255, 255)},
        {"mixed", 0x00123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(colorFromWin(row.value), row.color);
        EXPECT_EQ(winFromColor(row.color), row.value);
    }
}

} // namespace
