/*
 * Checks how SaverSettings turns themes.ini and config.ini into picture, colour scheme, timing,
 * speech, font and vocabulary settings. The fixture builds an install folder and a data folder in
 * a temporary root and writes the ini files there. It hands SaverSettings a random pick that
 * replays queued answers and logs every count it is asked for, so each draw is both steered and
 * checked. Most tests loop over table rows, rewriting a file and reading fresh settings for each
 * row. The last test uses the real random source to show that every entry can be reached.
 */
#include "screensaver/startup/SaverSettings.h"

#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <vector>

using saver::SaverSettings;

namespace {

class SaverSettingsTest : public ::testing::Test
{
protected:
    SaverSettingsTest()
    {
        // The trailing slash is needed because the default picture folder is this path with
        // "pictures" appended directly: the first test expects InstallFolder + "pictures".
        context.InstallFolder = env.root() + QStringLiteral("/install/");
        QDir().mkpath(context.InstallFolder);
        // The vocabulary paths expected below are this folder with "Voc/..." appended directly, so
        // it is used as a prefix.
        context.DataFolder = env.makeDataFolder();
    }

    // Answers the queued indexes in turn (0 when none is left) and records
    // every count the settings asked for.
    saver::RandomPick fakeRandom()
    {
        // The lambda keeps `this`, so settings built from it must not outlive the fixture; every
        // test here keeps them inside its own body.
        return [this](int count) {
            counts.push_back(count);
            // With an empty queue every draw takes index 0, the first entry, so rows that list no
            // answers still get a defined pick.
            if (answers.empty())
                return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }

    SaverSettings readSettings()
    {
        // A new object is built on every call, so nothing carries over between table rows. The
        // counts vector is shared, though, and is emptied only where a test clears it.
        SaverSettings settings(context, fakeRandom());
        settings.ReadSettings();
        return settings;
    }

    void writeThemes(const QString &text) { writeData("themes.ini", text); }
    void writeConfig(const QString &text) { writeData("config.ini", text); }
    void writeData(const char *name, const QString &text)
    {
        // Both ini files go to the same data/Lexamore folder under the temporary root, and each
        // row writes its own text to that path.
        env.writeFile(QStringLiteral("data/Lexamore/") + QLatin1String(name), text.toUtf8());
    }
    QString makeFile(const QString &relativePath)
    {
        // The content is one byte and no real JPEG, so the picture tests depend only on names and
        // file kinds.
        return env.writeFile(relativePath, "x");
    }

    TempEnvironment env;
    saver::SaverContext context;
    // Answers still waiting for the next draw, front first.
    std::deque<int> answers;
    // Every count passed to a draw, in call order, so a test can check both how many draws
    // happened and over how many entries each one ran.
    std::vector<int> counts;
};

} // namespace

TEST_F(SaverSettingsTest, NoSettingsFilesAtAll)
{
    const SaverSettings s = readSettings();
    EXPECT_FALSE(s.ShowPict) << "no pictures in the default folder";
    EXPECT_EQ(s.ChangePictAfter, 0);
    // With no PathToPic key the folder is InstallFolder joined to "pictures" with no separator
    // added.
    EXPECT_EQ(s.PathToPic, context.InstallFolder + QStringLiteral("pictures"));
    EXPECT_TRUE(s.PictureList.isEmpty());
    EXPECT_EQ(s.UseSchemeMode, 1);
    EXPECT_EQ(s.SchemeList, QStringList{QStringLiteral("default")});
    EXPECT_EQ(s.CurScheme, QStringLiteral("default"));
    // One draw over one entry: with no ThemeList the list is {"default"}, and mode 1 draws from
    // it.
    EXPECT_EQ(counts, std::vector<int>{1});
    EXPECT_EQ(s.Scheme.Alfa, 140);
    EXPECT_EQ(s.Scheme.BgColor1, 16777215);
    EXPECT_EQ(s.Scheme.BgColor2, 16777215);
    EXPECT_EQ(s.Scheme.ScreenColor, 0);
    EXPECT_EQ(s.Scheme.TextColor1, 0);
    EXPECT_EQ(s.Scheme.TextColor2, 0);
    // WaitInterval is read in seconds and kept in milliseconds. The ConfigValues rows show 5
    // becoming 5000, so this 2000 is a default of 2 seconds.
    EXPECT_EQ(s.WaitInterval, 2000);
    EXPECT_EQ(s.SayText, 0);
    EXPECT_EQ(s.VocabularyPath, QString());
    EXPECT_EQ(s.CurVoice, QString());
    EXPECT_EQ(s.Font1, QStringLiteral("Verdana"));
    EXPECT_EQ(s.Font2, QStringLiteral("Verdana"));
}

TEST_F(SaverSettingsTest, Pictures)
{
    // Only names ending in .jpg in any letter case count. notes.txt and d.jpeg are left out, and
    // album.jpg is a folder, so it is left out too, as the "many" row expects.
    for (const char *name : {"b.JPG", "a.jpg", "C.Jpg", ".hidden.jpg", "notes.txt", "d.jpeg", "album.jpg/inner.jpg"})
        makeFile(QStringLiteral("pics/") + QLatin1String(name));
    // None of these odd entries appears in the expected list for pics, so none of the kinds made
    // by unusual::make is taken for a picture.
    for (const unusual::Case &odd : unusual::Cases)
        ASSERT_TRUE(unusual::make(env.root() + QStringLiteral("/pics/odd%1.jpg").arg(int(odd.kind)), odd.kind)) << odd.name;
    // A symbolic link to a regular picture is listed under its own name, linked.jpg.
    ASSERT_TRUE(QFile::link(env.root() + QStringLiteral("/pics/a.jpg"), env.root() + QStringLiteral("/pics/linked.jpg")));
    // "one" and "my pics" each hold a single picture; the png beside only.jpg is ignored.
    makeFile(QStringLiteral("one/only.jpg"));
    makeFile(QStringLiteral("my pics/only.jpg"));
    makeFile(QStringLiteral("one/other.png"));
    // The default folder under the install folder holds two pictures, which are listed sorted as
    // hills, then sea.
    makeFile(QStringLiteral("install/pictures/sea.jpg"));
    makeFile(QStringLiteral("install/pictures/hills.jpg"));

    const struct
    {
        const char *name;
        const char *main;   // lines of themes.ini section main; $ROOT is the test folder
        bool showPict;
        int changePictAfter;
        QStringList pictureList;
        // In these rows it is 0 when ShowPict is read as off, and 1 for every other row, even when
        // no picture was found.
        int pictCounter;
    } rows[] = {
        {"off", "ShowPict=0\nChangePictAfter=5\nPathToPic=$ROOT/pics", false, 0, {}, 0},
        {"any other value is off", "ShowPict=2\nChangePictAfter=5\nPathToPic=$ROOT/pics", false, 0, {}, 0},
        {"folder missing", "ShowPict=1\nChangePictAfter=5\nPathToPic=$ROOT/nowhere", false, 0, {}, 1},
        {"no jpg", "ChangePictAfter=5\nPathToPic=$ROOT/empty", false, 0, {}, 1},
        {"exactly one never changes", "ChangePictAfter=5\nPathToPic=$ROOT/one", true, 0, {"only.jpg"}, 1},
        {"many, sorted, any case, only regular files", "ChangePictAfter=5\nPathToPic=$ROOT/pics", true, 5,
         {".hidden.jpg", "a.jpg", "b.JPG", "C.Jpg", "linked.jpg"}, 1},
        {"default folder", "ShowPict=1\nChangePictAfter=0x3", true, 3, {"hills.jpg", "sea.jpg"}, 1},
        {"relative folder", "PathToPic=pics", false, 0, {}, 1},
        {"quoted folder with a blank", "ChangePictAfter=5\nPathToPic=\"$ROOT/my pics\"", true, 0, {"only.jpg"}, 1},
    };
    // The "no jpg" row needs a folder that exists but is empty, as opposed to the missing
    // "nowhere" folder.
    QDir().mkpath(env.root() + QStringLiteral("/empty"));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // ShowPict is missing from most rows, and those rows still show pictures when some are
        // found, so a missing key counts as on. "0x3" is read as hex 3, and a relative path finds
        // nothing.
        writeThemes(QStringLiteral("[main]\n") + QString::fromLatin1(row.main).replace(QStringLiteral("$ROOT"), env.root()));
        const SaverSettings s = readSettings();
        EXPECT_EQ(s.ShowPict, row.showPict);
        EXPECT_EQ(s.ChangePictAfter, row.changePictAfter);
        EXPECT_EQ(s.PictureList, row.pictureList);
        EXPECT_EQ(s.PictCounter, row.pictCounter);
    }
}

TEST_F(SaverSettingsTest, DefaultPictureFolderIsNeverTheCurrentFolder)
{
    // Without DataPath the default folder is the bare name "pictures".
    context.InstallFolder.clear();
    makeFile(QStringLiteral("cwd/pictures/a.jpg"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env.root() + QStringLiteral("/cwd")));
    const SaverSettings s = readSettings();
    // The previous working folder is restored before the checks, so the rest of the suite runs
    // from where it started.
    QDir::setCurrent(before);
    EXPECT_EQ(s.PathToPic, QStringLiteral("pictures"));
    EXPECT_FALSE(s.ShowPict);
    EXPECT_TRUE(s.PictureList.isEmpty());
}

TEST_F(SaverSettingsTest, SchemeChoice)
{
    // Each section has its own Alfa, so the resulting Alfa shows which section was read, and 140
    // shows that none was.
    const QString sections = QStringLiteral("[a]\nAlfa=10\n[b]\nAlfa=20\n[c]\nAlfa=30\n[default]\nAlfa=99\n");
    const struct
    {
        const char *name;
        const char *main;
        std::vector<int> answers;
        QStringList schemeList;
        std::vector<int> counts;   // list sizes the draw was asked for
        int alfa;
    } rows[] = {
        {"mode 0 reads CurScheme", "UseSchemeMode=0\nThemeList=a;b;c;\nCurScheme=b", {}, {"a", "b", "c"}, {}, 20},
        {"mode 0 without CurScheme reads default", "UseSchemeMode=0\nThemeList=a;b;c;", {}, {"a", "b", "c"}, {}, 99},
        {"mode 0 with a scheme of no section", "UseSchemeMode=0\nCurScheme=zz", {}, {"default"}, {}, 140},
        {"mode 1 draws from the list", "UseSchemeMode=1\nThemeList=a;b;c;\nCurScheme=a", {2}, {"a", "b", "c"}, {3}, 30},
        {"mode 2 draws from the list", "UseSchemeMode=2\nThemeList=a;b;c;", {0}, {"a", "b", "c"}, {3}, 10},
        {"any other mode draws", "UseSchemeMode=7\nThemeList=a;b;c;", {1}, {"a", "b", "c"}, {3}, 20},
        {"no mode key draws", "ThemeList=c;a;", {0}, {"c", "a"}, {2}, 30},
        {"empty list uses default", "UseSchemeMode=1\nThemeList=\nCurScheme=b", {}, {}, {}, 99},
        {"empty name reads the defaults", "ThemeList=a;;b;", {1}, {"a", "", "b"}, {3}, 140},
        {"text after the last ; is no name", "ThemeList=a;b", {0}, {"a"}, {1}, 10},
        {"no list reads default", "UseSchemeMode=1", {0}, {"default"}, {1}, 99},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        writeThemes(QStringLiteral("[main]\n") + QLatin1String(row.main) + u'\n' + sections);
        // Each row gets its own answers, and the counts are cleared so that only this row's draws
        // are compared. For example, "mode 1" answers 2 over 3 entries, which picks c, so Alfa is
        // 30 and CurScheme=a is ignored.
        answers.assign(row.answers.begin(), row.answers.end());
        counts.clear();
        const SaverSettings s = readSettings();
        EXPECT_EQ(s.SchemeList, row.schemeList);
        EXPECT_EQ(counts, row.counts);
        EXPECT_EQ(s.Scheme.Alfa, row.alfa);
    }
}

TEST_F(SaverSettingsTest, ReadSchemeTakesEveryKeyFromTheFileEachTime)
{
    writeThemes(QStringLiteral("[main]\nUseSchemeMode=2\nThemeList=night;\n"
                               "[night]\nAlfa=200\nScreenColor=0x10\nBgColor1=$FF\nBgColor2=255\n"
                               "TextColor1=16777215\nTextColor2=65280\n"));
    SaverSettings s(context, fakeRandom());
    s.ReadSettings();
    // The order of the fields follows from the two expectations: Alfa, ScreenColor, BgColor1,
    // BgColor2, TextColor1, TextColor2. "0x10" reads as 16 and "$FF" as 255.
    EXPECT_EQ(s.Scheme, (store::TColorScheme{200, 16, 255, 255, 16777215, 65280}));

    // A changed file is seen by the next read; a value that is no number is the default.
    writeThemes(QStringLiteral("[night]\nAlfa=abc\nTextColor2=1\n"));
    // The file now lacks the main section and most keys. The read only gives 140 for "abc",
    // defaults for the missing keys and 1 for TextColor2 if ReadScheme reopens the file on every
    // call.
    s.ReadScheme(QStringLiteral("night"));
    EXPECT_EQ(s.Scheme, (store::TColorScheme{140, 0, 16777215, 16777215, 0, 1}));
}

TEST_F(SaverSettingsTest, ConfigValues)
{
    const struct
    {
        const char *main;
        int waitInterval;
        int sayText;
        const char *curVoice;
        const char *font1;
        const char *font2;
    } rows[] = {
        {"WaitInterval=5\nSayText=1\nCurVoice=en-gb\nFont1=Arial\nFont2=Tahoma", 5000, 1, "en-gb", "Arial", "Tahoma"},
        // Under 1 would stop the timer for good: the least offered value.
        {"WaitInterval=0\nSayText=7", 1000, 7, "", "Verdana", "Verdana"},
        {"WaitInterval=-3", 1000, 0, "", "Verdana", "Verdana"},
        {"WaitInterval=abc\nSayText=x\nFont1=\nFont2=", 2000, 0, "", "", ""},
        {"WaitInterval=99999999", INT_MAX, 0, "", "Verdana", "Verdana"},
        {"WaitInterval=-99999999", 1000, 0, "", "Verdana", "Verdana"},
        // Quoted as a hand-edited profile may be.
        {"WaitInterval=\"3\"\nCurVoice='en-gb'\nFont1=\"DejaVu Sans\"\nFont2=\"Liberation Serif", 3000, 0,
         "en-gb", "DejaVu Sans", "\"Liberation Serif"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.main);
        writeConfig(QStringLiteral("[main]\n") + QLatin1String(row.main) + u'\n');
        const SaverSettings s = readSettings();
        EXPECT_EQ(s.WaitInterval, row.waitInterval);
        EXPECT_EQ(s.SayText, row.sayText);
        EXPECT_EQ(s.CurVoice, QLatin1String(row.curVoice));
        EXPECT_EQ(s.Font1, QLatin1String(row.font1));
        EXPECT_EQ(s.Font2, QLatin1String(row.font2));
    }
}

TEST_F(SaverSettingsTest, VocabularyPick)
{
    const struct
    {
        const char *list;
        std::vector<int> answers;
        const char *path;   // below DataFolder; empty for none
        std::vector<int> counts;
    } rows[] = {
        {"", {}, "", {}},
        {";", {}, "", {}},
        {";\\Basic;", {}, "Voc/Basic.lxdb", {1}},
        {";\\Basic;\\English\\Verbs;", {0}, "Voc/Basic.lxdb", {2}},
        {";\\Basic;\\English\\Verbs;", {1}, "Voc/English/Verbs.lxdb", {2}},
        {";\\Basic;\\Verbs", {}, "Voc/Basic.lxdb", {1}},
        {";\\Verbs", {}, "", {}},
        {";\\My Words;\\Deutsch\\Tiere 1;", {1}, "Voc/Deutsch/Tiere 1.lxdb", {2}},
    };
    // One object serves all rows. Each call replaces VocabularyPath, which is cleared again when
    // the list holds no complete entry, as in the ";\Verbs" row.
    SaverSettings s(context, fakeRandom());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.list);
        answers.assign(row.answers.begin(), row.answers.end());
        counts.clear();
        // Entries start with a backslash and end with ";". Text after the last ";" is dropped,
        // inner backslashes become "/", and the path is DataFolder + "Voc" + name + ".lxdb". Even
        // a single entry costs one draw over a count of 1.
        s.PickVocabulary(QString::fromLatin1(row.list));
        EXPECT_EQ(s.VocabularyPath, *row.path ? context.DataFolder + QLatin1String(row.path) : QString());
        EXPECT_EQ(counts, row.counts);
    }

    // ReadSettings takes the list from config.ini, after the scheme's draw.
    writeConfig(QStringLiteral("[main]\nActiveBDList=;\\Basic;\\English\\Verbs;\n"));
    // The first answer goes to the scheme draw over the one-entry default list, and the second
    // picks index 1 of the two vocabularies.
    answers = {0, 1};
    counts.clear();
    EXPECT_EQ(readSettings().VocabularyPath, context.DataFolder + QStringLiteral("Voc/English/Verbs.lxdb"));
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

TEST_F(SaverSettingsTest, SystemRandomReachesEveryEntry)
{
    writeThemes(QStringLiteral("[main]\nThemeList=a;b;c;\n"));
    SaverSettings s(context);
    s.ReadSettings();
    QSet<QString> schemes;
    QSet<QString> vocabularies;
    // With 300 draws over three entries, the chance that one entry never shows is 3·(2/3)^300,
    // which is negligible. Seeing C in particular shows that the last index, count − 1, is
    // reachable.
    for (int i = 0; i < 300; ++i) {
        schemes.insert(s.RandomSchemeName());
        s.PickVocabulary(QStringLiteral(";\\A;\\B;\\C;"));
        vocabularies.insert(s.VocabularyPath);
    }
    EXPECT_EQ(schemes, (QSet<QString>{"a", "b", "c"}));
    EXPECT_EQ(vocabularies.size(), 3);
    EXPECT_TRUE(vocabularies.contains(context.DataFolder + QStringLiteral("Voc/C.lxdb")));
}
