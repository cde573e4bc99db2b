/*
 * Tests the themes.ini readers and writers: splitting and joining the theme list, each program's
 * defaults and main keys, per-scheme colour sections, looking up the current scheme, the
 * configurator's full save, and the wizard's picture path. Files are written as text through
 * IniTestFile, and Install stands in for the install folder, so the default picture path is
 * Install followed by "pictures".
 */
#include "store/settings/tests/IniTestFiles.h"

#include "store/settings/ThemesIni.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// The trailing slash matters, because the expected default path "/opt/lexamore/pictures" is this
// text with "pictures" appended directly.
const QString Install = QStringLiteral("/opt/lexamore/");
constexpr int White = 16777215;

} // namespace

// Lets gtest print a scheme in failure messages. The fields are printed in the same order as the
// brace initializers used throughout the tests.
void PrintTo(const TColorScheme &s, std::ostream *os)
{
    *os << "{" << s.Alfa << ", " << s.ScreenColor << ", " << s.BgColor1 << ", " << s.BgColor2 << ", "
        << s.TextColor1 << ", " << s.TextColor2 << "}";
}

// A name ends at each ';'. Text after the last ';' is dropped, so "Night;Day" gives only Night. An
// empty name between two ';' is kept, names are not trimmed, and a name holding '[', ']' or a line
// break is dropped.
TEST(ThemesIni, ParseThemeList)
{
    struct Row
    {
        const char *name;
        QString value;
        QStringList names;
    };
    const Row rows[] = {
        {"empty", QString(), {}},
        {"the saver's default", QStringLiteral("default;"), {QStringLiteral("default")}},
        {"three names", QStringLiteral("a;b;c;"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"no closing \";\"", QStringLiteral("Night;Day"), {QStringLiteral("Night")}},
        {"two \";\" in a row", QStringLiteral("a;;b;"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"names untrimmed", QStringLiteral(" Ocean ;"), {QStringLiteral(" Ocean ")}},
        {"\";\" alone", QStringLiteral(";"), {QString()}},
        // Names that could not be written back are left out, the rest kept.
        {"\"]\" or \"[\" in a name", QStringLiteral("a]b;Day;[x;"), {QStringLiteral("Day")}},
        {"line break in a name", QStringLiteral("Two\rLines;Day;"), {QStringLiteral("Day")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseThemeList(row.value), row.names);
    }
    // Joining puts ';' after every name, so an empty name survives the round trip and an empty
    // list gives empty text.
    EXPECT_EQ(joinThemeList({QStringLiteral("a"), QString(), QStringLiteral("b")}), QStringLiteral("a;;b;"));
    EXPECT_EQ(joinThemeList({}), QString());
}

// Without a file the saver still gets one "default" scheme and its colours, while the configurator
// gets no schemes and an empty current name.
TEST(ThemesIni, NoFileGivesEachProgramsDefaults)
{
    IniTestFile file("themes.ini");

    const SaverThemes s = readSaverThemes(file.path(), Install);
    EXPECT_TRUE(s.showPict);
    EXPECT_EQ(s.changePictAfter, 0);
    EXPECT_EQ(s.pathToPic, QStringLiteral("/opt/lexamore/pictures"));
    EXPECT_EQ(s.useSchemeMode, 1);
    EXPECT_EQ(s.schemeList, QStringList({QStringLiteral("default")}));
    EXPECT_EQ(s.curScheme, QStringLiteral("default"));
    // White boxes, black text and frames, black screen, opacity 140.
    EXPECT_EQ(readSaverScheme(file.path(), QStringLiteral("default")), (TColorScheme{140, 0, White, White, 0, 0}));

    const ConfiguratorThemes c = readConfiguratorThemes(file.path(), Install);
    EXPECT_TRUE(c.showPict);
    EXPECT_EQ(c.pathToPic, QStringLiteral("/opt/lexamore/pictures"));
    EXPECT_EQ(c.useSchemeMode, 1);
    EXPECT_EQ(c.changePictAfter, 0);
    EXPECT_TRUE(c.schemeNames.isEmpty());
    EXPECT_TRUE(c.schemes.isEmpty());
    EXPECT_EQ(c.curScheme, QString());

    EXPECT_EQ(readWizardPicturePath(file.path(), Install), QStringLiteral("/opt/lexamore/pictures"));
}

// ShowPict counts as off only when it parses to a value other than 1, so "2" and "0" are off while
// "0x1", "on" and an empty value stay on. When it is off, the saver skips ChangePictAfter and
// PathToPic and gets 0 and empty text, while the configurator still reads both.
TEST(ThemesIni, MainKeysPerProgram)
{
    struct Row
    {
        const char *name;
        QString main;   // lines of section "main"
        bool showPict;
        int saverChangePictAfter, configuratorChangePictAfter;
        QString saverPath, configuratorPath;
        int useSchemeMode;
    };
    const QString defaultPath = QStringLiteral("/opt/lexamore/pictures");
    // Worked cases: "$A" gives 10 and "0x0" gives 0. A PathToPic that is present but empty gives
    // empty text and not the default path. 500 and 7 are kept although they lie outside the
    // offered ranges.
    const Row rows[] = {
        {"pictures on", QStringLiteral("ShowPict=1\nChangePictAfter=5\nPathToPic=/pics\nUseSchemeMode=2\n"),
         true, 5, 5, QStringLiteral("/pics"), QStringLiteral("/pics"), 2},
        {"ShowPict 2 is off, and the saver reads no picture key",
         QStringLiteral("ShowPict=2\nChangePictAfter=5\nPathToPic=/pics\n"),
         false, 0, 5, QString(), QStringLiteral("/pics"), 1},
        {"ShowPict 0", QStringLiteral("ShowPict=0\nChangePictAfter=5\n"), false, 0, 5, QString(), defaultPath, 1},
        {"hexadecimal", QStringLiteral("ShowPict=0x1\nChangePictAfter=$A\nUseSchemeMode=0x0\n"),
         true, 10, 10, defaultPath, defaultPath, 0},
        {"no numbers", QStringLiteral("ShowPict=on\nChangePictAfter=many\nUseSchemeMode=x\n"),
         true, 0, 0, defaultPath, defaultPath, 1},
        {"present but empty", QStringLiteral("ShowPict=\nChangePictAfter=\nPathToPic=\nUseSchemeMode=\n"),
         true, 0, 0, QString(), QString(), 1},
        {"values outside the offered ranges", QStringLiteral("ChangePictAfter=500\nUseSchemeMode=7\n"),
         true, 500, 500, defaultPath, defaultPath, 7},
    };
    IniTestFile file("themes.ini");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        file.write(QStringLiteral("[main]\n") + row.main);
        const SaverThemes s = readSaverThemes(file.path(), Install);
        const ConfiguratorThemes c = readConfiguratorThemes(file.path(), Install);
        EXPECT_EQ(s.showPict, row.showPict);
        EXPECT_EQ(c.showPict, row.showPict);
        EXPECT_EQ(s.changePictAfter, row.saverChangePictAfter);
        EXPECT_EQ(c.changePictAfter, row.configuratorChangePictAfter);
        EXPECT_EQ(s.pathToPic, row.saverPath);
        EXPECT_EQ(c.pathToPic, row.configuratorPath);
        EXPECT_EQ(s.useSchemeMode, row.useSchemeMode);
        EXPECT_EQ(c.useSchemeMode, row.useSchemeMode);
    }
}

// "Tail" has no closing ';', so it is not in the list and its section is never read. Partial shows
// the field rules: "0xFF" gives 255, while "red" and an empty TextColor2 fall back to each
// program's own defaults, so the saver's scheme differs from the configurator's in BgColor and
// TextColor.
TEST(ThemesIni, SchemeListAndSectionsPerProgram)
{
    IniTestFile file("themes.ini");
    file.write(QStringLiteral("[main]\n"
                              "ThemeList=Night;;Partial;Missing;Tail\n"
                              "CurScheme=partial\n"
                              "[Night]\n"
                              "Alfa=200\nScreenColor=1\nBgColor1=2\nBgColor2=3\nTextColor1=4\nTextColor2=5\n"
                              "[Partial]\n"
                              "Alfa=0xFF\nBgColor1=red\nTextColor2=\n"
                              "[Tail]\n"
                              "Alfa=9\n"));
    const QStringList names = {QStringLiteral("Night"), QString(), QStringLiteral("Partial"), QStringLiteral("Missing")};

    const ConfiguratorThemes c = readConfiguratorThemes(file.path(), Install);
    EXPECT_EQ(c.schemeNames, names);
    // The configurator builds one scheme per listed name, including the empty name and Missing,
    // whose section does not exist.
    ASSERT_EQ(c.schemes.size(), 4);
    EXPECT_EQ(c.schemes[0], (TColorScheme{200, 1, 2, 3, 4, 5}));
    EXPECT_EQ(c.schemes[1], ConfiguratorSchemeDefaults);
    EXPECT_EQ(c.schemes[2], (TColorScheme{255, 0, 0, 0, White, White}));
    EXPECT_EQ(c.schemes[3], (TColorScheme{140, 0, 0, 0, White, White}));
    EXPECT_EQ(c.curScheme, QStringLiteral("partial"));
    // CurScheme is kept as stored, "partial", and the index search matches it to "Partial" at
    // position 2 regardless of case.
    EXPECT_EQ(configuratorSchemeIndex(c.schemeNames, c.curScheme), 2);

    const SaverThemes s = readSaverThemes(file.path(), Install);
    EXPECT_EQ(s.schemeList, names);
    EXPECT_EQ(s.curScheme, QStringLiteral("partial"));
    EXPECT_EQ(readSaverScheme(file.path(), QStringLiteral("Night")), (TColorScheme{200, 1, 2, 3, 4, 5}));
    EXPECT_EQ(readSaverScheme(file.path(), QString()), SaverSchemeDefaults);
    EXPECT_EQ(readSaverScheme(file.path(), QStringLiteral("Partial")), (TColorScheme{255, 0, White, White, 0, 0}));
    EXPECT_EQ(readSaverScheme(file.path(), QStringLiteral("Missing")), SaverSchemeDefaults);
}

// Matching ignores case and surrounding whitespace, including the ideographic space and the
// no-break space. An empty or unlisted name gives 0, the first scheme, and only an empty list
// gives -1.
TEST(ThemesIni, ConfiguratorSchemeIndex)
{
    struct Row
    {
        const char *name;
        QStringList names;
        QString curScheme;
        int index;
    };
    const QStringList nightDay = {QStringLiteral("Night"), QStringLiteral("Day")};
    const Row rows[] = {
        {"case ignored", nightDay, QStringLiteral("day"), 1},
        {"as the section is found", nightDay, QStringLiteral("\u3000DAY\u00A0"), 1},
        {"empty name", nightDay, QString(), 0},
        {"name not listed", nightDay, QStringLiteral("Dusk"), 0},
        {"empty list", {}, QStringLiteral("Day"), -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(configuratorSchemeIndex(row.names, row.curScheme), row.index);
    }
}

// [Old] is not in the saved list, but it stays at the top. [main] and one section per scheme
// follow, each after a blank line, with all six colour keys written and ThemeList joined with a
// closing ';'. Reading the file back gives the same names and schemes.
TEST(ThemesIni, ConfiguratorSaveWritesInOrderAndKeepsDeletedSections)
{
    IniTestFile file("themes.ini");
    file.write(QStringLiteral("[Old]\nAlfa=50\n"));
    ConfiguratorThemesSave save;
    save.showPict = false;
    save.changePictAfter = 3;
    save.pathToPic = QStringLiteral("/home/u/Pictures");
    save.useSchemeMode = 0;
    save.curScheme = QStringLiteral("Night");
    save.schemeNames = {QStringLiteral("Night"), QStringLiteral("Ocean")};
    save.schemes = {TColorScheme{200, 1, 2, 3, 4, 5}, ConfiguratorSchemeDefaults};
    ASSERT_TRUE(writeConfiguratorThemes(file.path(), save).written());
    EXPECT_EQ(file.text(), QStringLiteral("[Old]\n"
                                          "Alfa=50\n"
                                          "\n"
                                          "[main]\n"
                                          "ShowPict=0\n"
                                          "ChangePictAfter=3\n"
                                          "PathToPic=/home/u/Pictures\n"
                                          "UseSchemeMode=0\n"
                                          "CurScheme=Night\n"
                                          "ThemeList=Night;Ocean;\n"
                                          "\n"
                                          "[Night]\n"
                                          "Alfa=200\nScreenColor=1\nBgColor1=2\nBgColor2=3\nTextColor1=4\nTextColor2=5\n"
                                          "\n"
                                          "[Ocean]\n"
                                          "Alfa=140\nScreenColor=0\nBgColor1=0\nBgColor2=0\n"
                                          "TextColor1=16777215\nTextColor2=16777215\n"));

    const ConfiguratorThemes back = readConfiguratorThemes(file.path(), Install);
    EXPECT_EQ(back.schemeNames, save.schemeNames);
    EXPECT_EQ(back.schemes, save.schemes);
}

TEST(ThemesIni, WizardPicturePath)
{
    IniTestFile file("themes.ini");
    // The path repeats 22 characters 20 times, 440 in all, and is written and read back whole.
    const QString longPath = QStringLiteral("/very long folder name").repeated(20);
    const QString before = QStringLiteral("[main]\nPathToPic=\nShowPict=1\n[Night]\nAlfa=1\n");
    file.write(before);
    // PathToPic is present but empty, so the wizard gets empty text and not the default path.
    EXPECT_EQ(readWizardPicturePath(file.path(), Install), QString());
    ASSERT_TRUE(writePathToPic(file.path(), longPath).written());
    EXPECT_EQ(readWizardPicturePath(file.path(), Install), longPath);
    // Only the PathToPic line changes; ShowPict and the [Night] section stay as written.
    EXPECT_EQ(file.text(), QString(before).replace(QStringLiteral("PathToPic=\n"), QStringLiteral("PathToPic=") + longPath + u'\n'));
}
