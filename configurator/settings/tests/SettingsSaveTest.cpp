/*
 * Tests of SaveSettings against real files in a temporary data folder. Each test writes what the
 * files held before, saves the same Values, and reads the files back as text. The checks cover key
 * order, sections kept, and what a failed write leaves behind and reports.
 */
#include "configurator/settings/SettingsSave.h"

#include "tests/support/RefusedWrites.h"
#include "tests/support/TempEnvironment.h"

#include "store/settings/WriteFailure.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace configurator;

namespace {

// A missing or unreadable file reads as empty text, so a comparison fails instead of the test
// stopping.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One fixed set of values for both files; themes lists Night and Day, with their records in that
// order.
struct Values
{
    store::ConfiguratorConfigSave config;
    store::ConfiguratorThemesSave themes;

    Values()
    {
        config.waitInterval = 7;
        config.sayText = true;
        config.curVoice = QStringLiteral("German");
        config.testText = QStringLiteral("Test 'quoted'");
        config.font1 = QStringLiteral("Verdana");
        config.font2 = QStringLiteral("DejaVu Sans");
        config.activeBDList = QStringLiteral(";\\Basic;\\English\\Verbs;");
        themes.showPict = false;
        themes.changePictAfter = 3;
        themes.pathToPic = QStringLiteral("/home/me/My Pictures");
        themes.useSchemeMode = 2;
        themes.curScheme = QStringLiteral("Day");
        themes.schemeNames = {QStringLiteral("Night"), QStringLiteral("Day")};
        themes.schemes = {{140, 0, 0, 0, 16777215, 16777215}, {200, 255, 65280, 16711680, 0, 8421504}};
    }
};

} // namespace

TEST(SettingsSave, WritesBothFilesInOrderAndKeepsTheSectionsOfDeletedSchemes)
{
    TempEnvironment env;
    const QString data = env.makeDataFolder();
    // The file lists Gone, which the saved list drops, so the test can check that its section
    // survives the save.
    env.writeFile(QStringLiteral("data/Lexamore/themes.ini"),
                  "[main]\nThemeList=Night;Gone;Day;\n[Gone]\nAlfa=90\n");
    // The panel's section stays as it is.
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[BPanel]\nWX=10\n");
    const Values v;
    ASSERT_TRUE(SaveSettings(data, v.config, v.themes).saved());
    // The panel's section stays first, followed by a blank line and then [main] with its keys in
    // the writer's order.
    EXPECT_EQ(readText(data + QStringLiteral("config.ini")).toStdString(),
              "[BPanel]\nWX=10\n\n"
              "[main]\nWaitInterval=7\nSayText=1\nCurVoice=German\nTestText=Test 'quoted'\nFont1=Verdana\n"
              "Font2=DejaVu Sans\nActiveBDList=;\\Basic;\\English\\Verbs;\n");
    // ThemeList loses Gone but [Gone] remains; Night and Day follow as new sections, each after a
    // blank line.
    EXPECT_EQ(readText(data + QStringLiteral("themes.ini")).toStdString(),
              "[main]\nThemeList=Night;Day;\nShowPict=0\nChangePictAfter=3\nPathToPic=/home/me/My Pictures\n"
              "UseSchemeMode=2\nCurScheme=Day\n"
              "[Gone]\nAlfa=90\n\n"
              "[Night]\nAlfa=140\nScreenColor=0\nBgColor1=0\nBgColor2=0\nTextColor1=16777215\nTextColor2=16777215\n\n"
              "[Day]\nAlfa=200\nScreenColor=255\nBgColor1=65280\nBgColor2=16711680\nTextColor1=0\nTextColor2=8421504\n");
}

TEST(SettingsSave, KeysNeverReadAreLeftAsTheFileHoldsThem)
{
    TempEnvironment env;
    const QString data = env.makeDataFolder();
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"),
                  "[main]\nCurVoice=English (America)\nTestText=Mine\nSayText=1\n");
    Values v;
    v.config.sayText = false;
    // An unset value is not written, so the file's own CurVoice and TestText stay; SayText, set to
    // false, is written as 0.
    v.config.curVoice.reset();
    v.config.testText.reset();
    ASSERT_TRUE(SaveSettings(data, v.config, v.themes).saved());
    const QString text = readText(data + QStringLiteral("config.ini"));
    EXPECT_TRUE(text.contains(QStringLiteral("CurVoice=English (America)\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TestText=Mine\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("SayText=0\n")));
}

TEST(SettingsSave, StopsAtTheFirstFileThatCannotBeWrittenAndNamesIt)
{
    TempEnvironment env;
    const QString data = env.makeDataFolder();
    const Values v;

    // Tests run as root, so a read-only file would not stop the write: a
    // folder in the file's place does.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("themes.ini")));
    // config.ini is written first and succeeds; the save then stops at themes.ini, names it, and
    // reports FileNotWritten.
    const SaveResult themesFailed = SaveSettings(data, v.config, v.themes);
    EXPECT_EQ(themesFailed.file, data + QStringLiteral("themes.ini"));
    EXPECT_EQ(themesFailed.write.status, platform::IniWriteResult::Status::FileNotWritten);
    EXPECT_TRUE(readText(data + QStringLiteral("config.ini")).contains(QStringLiteral("ActiveBDList=")))
        << "config.ini is written before themes.ini";
    EXPECT_EQ(store::writeFailureText(themesFailed.file, themesFailed.write),
              QStringLiteral("Unable to write to ") + data + QStringLiteral("themes.ini"));

    // A data folder that does not exist fails at config.ini, and the save does not create the
    // folder.
    const QString missing = env.root() + QStringLiteral("/no data folder/");
    EXPECT_EQ(SaveSettings(missing, v.config, v.themes).file, missing + QStringLiteral("config.ini"));
    EXPECT_FALSE(QDir(missing).exists());
}

TEST(SettingsSave, AFullDiskKeepsBothFilesAsTheyWereAndSaysWhy)
{
    TempEnvironment env;
    const QString data = env.makeDataFolder();
    const Values v;
    const QByteArray oldConfig = "[main]\nActiveBDList=;\\Mine;\nWaitInterval=3\n";
    const QByteArray oldThemes = "[main]\nPathToPic=/pictures\n";
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"), oldConfig);
    env.writeFile(QStringLiteral("data/Lexamore/themes.ini"), oldThemes);
    SaveResult result;
    {
        // While full lives, the writes fail as on a full disk, as the expected message shows; the
        // block ends it before the files are read back.
        const refused::FileSizeLimit full(0);
        result = SaveSettings(data, v.config, v.themes);
    }
    EXPECT_EQ(result.file, data + QStringLiteral("config.ini"));
    EXPECT_EQ(store::writeFailureText(result.file, result.write),
              QStringLiteral("Unable to write to ") + data + QStringLiteral("config.ini: There is not enough space on the disk"));
    // Neither file changes: the rewrite of config.ini fails as a whole, and themes.ini is never
    // reached.
    EXPECT_EQ(readText(data + QStringLiteral("config.ini")).toUtf8(), oldConfig);
    EXPECT_EQ(readText(data + QStringLiteral("themes.ini")).toUtf8(), oldThemes);
    // The writers' lock file stays; no temporary file does.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
              ".config.ini.lock config.ini themes.ini");
}

TEST(SettingsSave, AValueTheFileCannotHoldStopsTheSaveThereAndIsNamed)
{
    TempEnvironment env;
    const QString data = env.makeDataFolder();
    Values v;
    // A line break in TestText is a value the file cannot hold.
    v.config.testText = QStringLiteral("two\nlines");
    const SaveResult result = SaveSettings(data, v.config, v.themes);
    EXPECT_EQ(result.file, data + QStringLiteral("config.ini"));
    EXPECT_EQ(result.write.status, platform::IniWriteResult::Status::ValueNotHeld);
    EXPECT_EQ(result.write.key, QStringLiteral("TestText"));
    EXPECT_EQ(store::writeFailureText(result.file, result.write),
              QStringLiteral("Unable to write TestText to ") + data
                  + QStringLiteral("config.ini: the file cannot hold its text."));
    // The keys before it are written, as single writes in that order would
    // have left them; the later ones and themes.ini are not.
    EXPECT_EQ(readText(data + QStringLiteral("config.ini")).toStdString(),
              "[main]\nWaitInterval=7\nSayText=1\nCurVoice=German\n");
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("themes.ini")));
}
