#include "platform/Library.h"
#include "platform/SystemInfo.h"
#include "platform/WinColor.h"

#include "tests/support/TempEnvironment.h"

#include <QCoreApplication>

#include <cerrno>
#include <gtest/gtest.h>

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
