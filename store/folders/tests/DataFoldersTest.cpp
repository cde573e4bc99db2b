/*
 * Google Test checks of the folder rules. The table tests build FolderInputs by hand and call
 * folderRules directly, so they never touch the system. Two further tests run programFolders
 * inside a TempEnvironment that holds a written DataPath value and an XDG_DATA_HOME. These tests
 * check that all five programs agree on one data folder, and that outside the NT family the
 * program folder holds the data.
 */
#include "store/folders/DataFolders.h"

#include "platform/Registry.h"
#include "platform/SystemInfo.h"

#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using store::Program;

namespace {

// Names only feed SCOPED_TRACE messages; "?" covers values outside the enum.
const char *programName(Program program)
{
    switch (program) {
    case Program::Builder: return "builder";
    case Program::Configurator: return "configurator";
    case Program::ScreenSaver: return "screen saver";
    case Program::Panel: return "panel";
    case Program::Wizard: return "wizard";
    }
    return "?";
}

// Lets the environment test run every program through programFolders in turn.
constexpr Program AllPrograms[] = {Program::Builder, Program::Configurator, Program::ScreenSaver,
                                   Program::Panel, Program::Wizard};

TEST(DataFoldersTest, ProductFolderBelowTheApplicationData)
{
    struct Row { const char *name; QString appData; QString expected; };
    const Row rows[] = {
        {"without a trailing separator", QStringLiteral("/home/u/.local/share"), QStringLiteral("/home/u/.local/share/Lexamore/")},
        {"with a trailing separator", QStringLiteral("/home/u/.local/share/"), QStringLiteral("/home/u/.local/share/Lexamore/")},
        {"empty: the root of the file system", QString(), QStringLiteral("/Lexamore/")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(store::productFolderBelow(row.appData), row.expected);
    }
}

TEST(DataFoldersTest, RulesForEveryProgram)
{
    // appDataFolder is built from a text with a trailing '/' and shellAppData from one without.
    // Both still yield the same data text, which is why every NT row expects the one value data.
    store::FolderInputs inputs;
    inputs.programFolder = QStringLiteral("/opt/lexamore/");
    inputs.shellAppData = QStringLiteral("/home/u/.local/share");
    inputs.appDataFolder = store::productFolderBelow(QStringLiteral("/home/u/.local/share/"));
    inputs.dataPathValue = QStringLiteral("/usr/lib/lexamore/");
    const QString data = QStringLiteral("/home/u/.local/share/Lexamore/");

    struct Row { Program program; bool nt; QString install; QString dataFolder; };
    const Row rows[] = {
        {Program::Builder, true, inputs.programFolder, data},
        {Program::Configurator, true, inputs.programFolder, data},
        {Program::ScreenSaver, true, inputs.dataPathValue, data},
        {Program::Panel, true, inputs.programFolder, data},
        {Program::Wizard, true, inputs.programFolder, data},
        {Program::Builder, false, inputs.programFolder, inputs.programFolder},
        {Program::Configurator, false, inputs.programFolder, inputs.programFolder},
        {Program::ScreenSaver, false, inputs.dataPathValue, inputs.dataPathValue},
        {Program::Panel, false, inputs.programFolder, inputs.programFolder},
        {Program::Wizard, false, inputs.programFolder, inputs.programFolder},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(programName(row.program)) + (row.nt ? ", NT" : ", not NT"));
        // A copy per row keeps one row's isWindowsNT from leaking into the next.
        store::FolderInputs given = inputs;
        given.isWindowsNT = row.nt;
        const store::Folders folders = store::folderRules(row.program, given);
        EXPECT_EQ(folders.installFolder, row.install);
        EXPECT_EQ(folders.dataFolder, row.dataFolder);
    }
}

TEST(DataFoldersTest, RulesForMissingAnswers)
{
    store::FolderInputs inputs;
    inputs.programFolder = QStringLiteral("/opt/lexamore/");
    // This equals what GetAppDataFolder gives when the registry has no AppData value:
    // "/Lexamore/".
    inputs.appDataFolder = store::productFolderBelow(QString());
    struct Row { const char *name; Program program; bool nt; std::optional<QString> shell; QString dataPath;
                 QString install; QString dataFolder; };
    // The panel and wizard fall back to the program folder without a shell answer even on NT. The
    // builder ignores the shell and takes appDataFolder. The saver outside NT gets an empty
    // DataPath for both folders.
    const Row rows[] = {
        {"panel, no shell answer", Program::Panel, true, std::nullopt, {}, inputs.programFolder, inputs.programFolder},
        {"wizard, no shell answer", Program::Wizard, true, std::nullopt, {}, inputs.programFolder, inputs.programFolder},
        {"panel, shell answers the root", Program::Panel, true, QStringLiteral("/"), {}, inputs.programFolder, QStringLiteral("/Lexamore/")},
        {"builder, no AppData", Program::Builder, true, std::nullopt, {}, inputs.programFolder, QStringLiteral("/Lexamore/")},
        // DataPath is taken unchanged: file names are appended to it directly.
        {"saver, DataPath without a trailing slash", Program::ScreenSaver, false, std::nullopt,
         QStringLiteral("/usr/lib/lexamore"), QStringLiteral("/usr/lib/lexamore"), QStringLiteral("/usr/lib/lexamore")},
        {"saver, DataPath with a trailing slash", Program::ScreenSaver, false, std::nullopt,
         QStringLiteral("/usr/lib/lexamore/"), QStringLiteral("/usr/lib/lexamore/"), QStringLiteral("/usr/lib/lexamore/")},
        {"saver, no DataPath, not NT", Program::ScreenSaver, false, std::nullopt, {}, QString(), QString()},
        {"saver, no DataPath, NT", Program::ScreenSaver, true, std::nullopt, {}, QString(), QStringLiteral("/Lexamore/")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        store::FolderInputs given = inputs;
        given.isWindowsNT = row.nt;
        given.shellAppData = row.shell;
        given.dataPathValue = row.dataPath;
        const store::Folders folders = store::folderRules(row.program, given);
        EXPECT_EQ(folders.installFolder, row.install);
        EXPECT_EQ(folders.dataFolder, row.dataFolder);
    }
}

TEST(DataFoldersTest, AllFiveProgramsShareOneDataFolder)
{
    // env.root() and env.dataHome() provide the folders that this test writes into and points
    // XDG_DATA_HOME at.
    TempEnvironment env;
    const QString installFolder = env.root() + QStringLiteral("/install dir/");
    // The space in "install dir" and the trailing '/' check that DataPath reaches the saver's
    // install folder unchanged.
    ASSERT_TRUE(platform::writeRegistryString(QString::fromLatin1(store::names::SaverKey),
                                              QString::fromLatin1(store::names::DataPathValue), installFolder));
    const QString expected = env.dataHome() + QStringLiteral("/Lexamore/");

    // The trailing '/' of XDG_DATA_HOME must not change the folder's text.
    for (const QByteArray &dataHome : {QFile::encodeName(env.dataHome()), QFile::encodeName(env.dataHome()) + '/'}) {
        SCOPED_TRACE(dataHome.constData());
        // The expectation below requires the registry's AppData value to follow XDG_DATA_HOME.
        qputenv("XDG_DATA_HOME", dataHome);
        EXPECT_EQ(store::GetAppDataFolder(), expected);
        for (Program program : AllPrograms) {
            SCOPED_TRACE(programName(program));
            const store::Folders folders = store::programFolders(program);
            EXPECT_EQ(folders.dataFolder, expected);
            // Only the saver takes DataPath; every other program reports the running program's
            // folder.
            EXPECT_EQ(folders.installFolder,
                      program == Program::ScreenSaver ? installFolder : platform::programFolder());
        }
    }
    // No platform id was forced here, so the default must report the NT family.
    EXPECT_TRUE(store::IsWindowsNT);
    // Computing the folders creates none of them.
    EXPECT_FALSE(QDir(expected).exists());
}

TEST(DataFoldersTest, OutsideTheNtFamilyTheProgramFolderHoldsTheData)
{
    TempEnvironment env;
    // Forces the non-NT family. Calling DetectWindowsNT explicitly lets the global be checked
    // before programFolders refreshes it again.
    platform::setPlatformIdForTesting(platform::PlatformWin32Windows);
    store::DetectWindowsNT();
    EXPECT_FALSE(store::IsWindowsNT);
    EXPECT_EQ(store::programFolders(Program::Panel).dataFolder, platform::programFolder());
    // No DataPath written: the saver's folders are empty, the current folder.
    EXPECT_EQ(store::programFolders(Program::ScreenSaver).dataFolder, QString());
    // Passing 0 and detecting again must bring back the NT family, so later tests start from the
    // default state.
    platform::setPlatformIdForTesting(0);
    store::DetectWindowsNT();
    EXPECT_TRUE(store::IsWindowsNT);
}

} // namespace
