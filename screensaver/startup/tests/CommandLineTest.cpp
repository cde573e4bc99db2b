/*
 * Checks that each argument reaches the right mode after ASCII upper-casing, that only ASCII
 * letters change case, and that the context takes its folders and arguments from the folder
 * inputs.
 */
#include "screensaver/startup/CommandLine.h"
#include "screensaver/startup/SaverContext.h"

#include <gtest/gtest.h>

using saver::SaverMode;

TEST(SaverCommandLine, ModeTable)
{
    // Each argument goes through upperAscii first, as at start-up, so "/c" must still reach
    // Configure. "/x/c", "sc" and a UTF-8 "ç" fall to Saver, because only a leading letter or a
    // two-character head starting with '/' or '-' counts.
    const struct
    {
        const char *argument;
        SaverMode mode;
    } rows[] = {
        {"/c", SaverMode::Configure},   {"/C:1234", SaverMode::Configure}, {"-c", SaverMode::Configure},
        {"c", SaverMode::Configure},    {"Config", SaverMode::Configure},  {"/p", SaverMode::Preview},
        {"-P", SaverMode::Preview},     {"p", SaverMode::Preview},         {"/P1234", SaverMode::Preview},
        {"preview", SaverMode::Preview}, {"/s", SaverMode::Saver},         {"/S", SaverMode::Saver},
        {"/a", SaverMode::Saver},       {"", SaverMode::Saver},            {"x", SaverMode::Saver},
        {"/", SaverMode::Saver},        {"-", SaverMode::Saver},           {"/x/c", SaverMode::Saver},
        {"sc", SaverMode::Saver},       {"\xc3\xa7", SaverMode::Saver},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.argument);
        EXPECT_EQ(saver::chooseSaverMode(saver::upperAscii(QString::fromUtf8(row.argument))), row.mode);
    }
}

TEST(SaverCommandLine, OnlyAsciiLettersAreUpperCased)
{
    // ç and ß lie outside a to z, so they must survive unchanged while c, a and z become capitals.
    EXPECT_EQ(saver::upperAscii(QStringLiteral("/c:az\u00e7\u00df1")), QStringLiteral("/C:AZ\u00e7\u00df1"));
}

TEST(SaverContext, FoldersAndArgumentsAtStart)
{
    store::FolderInputs inputs;
    inputs.isWindowsNT = true;
    inputs.programFolder = QStringLiteral("/usr/bin/");
    inputs.appDataFolder = QStringLiteral("/home/u/.local/share/Lexamore/");
    inputs.dataPathValue = QStringLiteral("/opt/lexamore/");

    saver::SaverContext context = saver::makeSaverContext({QStringLiteral("/p"), QStringLiteral("12ab")}, inputs);
    EXPECT_TRUE(context.IsWindowsNT);
    // InstallFolder is the data path value as given, trailing '/' included.
    EXPECT_EQ(context.InstallFolder, QStringLiteral("/opt/lexamore/"));
    EXPECT_EQ(context.DataFolder, QStringLiteral("/home/u/.local/share/Lexamore/"));
    EXPECT_EQ(context.FirstArgument, QStringLiteral("/P"));
    EXPECT_EQ(context.SecondArgument, QStringLiteral("12AB"));

    inputs.isWindowsNT = false;
    // With no data path value and no arguments, the test expects both folders and both arguments
    // to be empty.
    inputs.dataPathValue.clear();
    context = saver::makeSaverContext({}, inputs);
    EXPECT_FALSE(context.IsWindowsNT);
    EXPECT_EQ(context.InstallFolder, QString());
    EXPECT_EQ(context.DataFolder, QString());
    EXPECT_EQ(context.FirstArgument, QString());
    EXPECT_EQ(context.SecondArgument, QString());
}
