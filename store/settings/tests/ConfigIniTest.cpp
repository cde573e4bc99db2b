/*
 * Tests the main settings file's readers and writers against the rules each program keeps: the
 * configurator, the screen saver, the panel and the wizard. Each test writes INI text into a
 * config.ini in a fresh temporary data folder through IniTestFile, then calls a store reader or
 * writer and compares the resulting fields or the file's text. Table tests rewrite the same file
 * for every row and wrap each row in SCOPED_TRACE, so a failure names its row and no row sees
 * another row's text.
 */
#include "store/settings/tests/IniTestFiles.h"

#include "store/settings/ConfigIni.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace store;

namespace {

// Builds a [main] section that always holds Other=x, so a missing key is tested inside an existing
// section. A nullopt value leaves the key out entirely, while an empty QString writes "Key=",
// which gives the "missing" and "present but empty" cases.
QString mainWith(const char *key, const std::optional<QString> &value)
{
    QString text = QStringLiteral("[main]\nOther=x\n");
    if (value)
        text += QLatin1String(key) + u'=' + *value + u'\n';
    return text;
}

} // namespace

// Nothing is written here, so the path points at a file that does not exist and every reader falls
// back to its own defaults. The defaults differ by program: the panel's fonts are MS Shell Dlg
// where the others use Verdana, and SayText defaults to true for the configurator, 0 for the saver
// and false for the wizard.
TEST(ConfigIni, MissingFileGivesEachProgramsDefaults)
{
    IniTestFile file("config.ini");

    // The second argument true makes the reader fill speech; the test further down passes false
    // and expects speech to stay empty.
    const ConfiguratorConfig c = readConfiguratorConfig(file.path(), true);
    EXPECT_EQ(c.activeBDList, QString());
    EXPECT_EQ(c.waitInterval, 2);
    ASSERT_TRUE(c.speech);
    EXPECT_TRUE(c.speech->sayText);
    EXPECT_EQ(c.speech->curVoice, QString());
    EXPECT_EQ(c.speech->testText, QStringLiteral("This is test Text"));
    EXPECT_EQ(c.font1, QStringLiteral("Verdana"));
    EXPECT_EQ(c.font2, QStringLiteral("Verdana"));

    const SaverConfig s = readSaverConfig(file.path());
    EXPECT_EQ(s.waitInterval, 2);
    EXPECT_EQ(s.sayText, 0);
    EXPECT_EQ(s.activeBDList, QString());
    EXPECT_EQ(s.curVoice, QString());
    EXPECT_EQ(s.font1, QStringLiteral("Verdana"));
    EXPECT_EQ(s.font2, QStringLiteral("Verdana"));

    const PanelConfig p = readPanelConfig(file.path());
    EXPECT_EQ(p.activeBDList, QString());
    EXPECT_EQ(p.curVoice, QString());
    EXPECT_EQ(p.font1, QStringLiteral("MS Shell Dlg"));
    EXPECT_EQ(p.font2, QStringLiteral("MS Shell Dlg"));

    const WizardConfig w = readWizardConfig(file.path());
    EXPECT_EQ(w.activeBDList, QString());
    EXPECT_EQ(w.curVoice, QString());
    EXPECT_FALSE(w.sayText);
}

// The configurator and the screen saver read integers whole, hexadecimal
// included; the wizard takes the leading decimal digits.
TEST(ConfigIni, SayTextRulePerProgram)
{
    // One row of expectations holds the SayText result for each of the three programs that read
    // the key; the panel does not read it.
    struct Row
    {
        const char *name;
        std::optional<QString> stored;
        bool configurator;   // only 1 counts as on
        int saver;           // as read
        bool wizard;         // any value but 0 counts as on
    };
    // Worked cases: "0x1" parses whole as 1 for the configurator and the saver, but the wizard
    // reads only the leading decimal digit "0", so it gives false. "1abc" fails a whole parse, so
    // the configurator keeps its default true and the saver gets 0, while the wizard takes the
    // leading 1. "-1" parses but is not 1, so the configurator reads false.
    const Row rows[] = {
        {"missing", std::nullopt, true, 0, false},
        {"present but empty", QString(), true, 0, false},
        {"1", QStringLiteral("1"), true, 1, true},
        {"0", QStringLiteral("0"), false, 0, false},
        {"2", QStringLiteral("2"), false, 2, true},
        {"-1", QStringLiteral("-1"), false, -1, true},
        {"hexadecimal 0x1", QStringLiteral("0x1"), true, 1, false},
        {"hexadecimal $1", QStringLiteral("$1"), true, 1, false},
        {"number with trailing text", QStringLiteral("1abc"), true, 0, true},
        {"no number", QStringLiteral("yes"), true, 0, false},
    };
    IniTestFile file("config.ini");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        file.write(mainWith(config::SayText, row.stored));
        // speech is dereferenced without a check because passing true to the reader fills it.
        EXPECT_EQ(readConfiguratorConfig(file.path(), true).speech->sayText, row.configurator);
        EXPECT_EQ(readSaverConfig(file.path()).sayText, row.saver);
        EXPECT_EQ(readWizardConfig(file.path()).sayText, row.wizard);
    }
}

// Both readers share one rule. A value that parses whole is kept even outside the spin range, for
// example 75. Both hexadecimal forms are accepted: 0x3C gives 60 and $a gives 10. Anything that
// fails to parse, such as "7s", "fast" or an empty value, gives the default 2.
TEST(ConfigIni, WaitIntervalIsReadWholeWithHexadecimal)
{
    struct Row
    {
        const char *name;
        std::optional<QString> stored;
        int expected;   // configurator and screen saver alike
    };
    const Row rows[] = {
        {"missing", std::nullopt, 2},
        {"present but empty", QString(), 2},
        {"decimal", QStringLiteral("5"), 5},
        {"zero", QStringLiteral("0"), 0},
        {"outside the spin range", QStringLiteral("75"), 75},
        {"0x hexadecimal", QStringLiteral("0x3C"), 60},
        {"$ hexadecimal", QStringLiteral("$a"), 10},
        {"number with trailing text", QStringLiteral("7s"), 2},
        {"no number", QStringLiteral("fast"), 2},
    };
    IniTestFile file("config.ini");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        file.write(mainWith(config::WaitInterval, row.stored));
        EXPECT_EQ(readConfiguratorConfig(file.path(), true).waitInterval, row.expected);
        EXPECT_EQ(readSaverConfig(file.path()).waitInterval, row.expected);
    }
}

// Every text key: missing gives the reader's default, present but empty gives
// the empty text, a long value is read whole.
TEST(ConfigIni, TextKeysPerProgram)
{
    // Each field holds what one program read for the key under test; nullopt marks a program whose
    // config has no such field.
    struct Readers
    {
        std::optional<QString> configurator, saver, panel, wizard;   // none: not read
    };
    // The key is chosen by comparing strings, and a key that matches no branch returns every field
    // as nullopt.
    const auto readAll = [](const QString &path, const char *key) {
        const ConfiguratorConfig c = readConfiguratorConfig(path, true);
        const SaverConfig s = readSaverConfig(path);
        const PanelConfig p = readPanelConfig(path);
        const WizardConfig w = readWizardConfig(path);
        const QString k = QLatin1String(key);
        Readers r;
        if (k == QLatin1String(config::ActiveBDList))
            r = {c.activeBDList, s.activeBDList, p.activeBDList, w.activeBDList};
        else if (k == QLatin1String(config::CurVoice))
            r = {c.speech->curVoice, s.curVoice, p.curVoice, w.curVoice};
        else if (k == QLatin1String(config::TestText))
            r = {c.speech->testText, std::nullopt, std::nullopt, std::nullopt};
        else if (k == QLatin1String(config::Font1))
            r = {c.font1, s.font1, p.font1, std::nullopt};
        else if (k == QLatin1String(config::Font2))
            r = {c.font2, s.font2, p.font2, std::nullopt};
        return r;
    };
    struct Row
    {
        const char *key;
        Readers defaults;
    };
    const QString verdana = QStringLiteral("Verdana");
    const QString shellDlg = QStringLiteral("MS Shell Dlg");
    const Row rows[] = {
        {config::ActiveBDList, {QString(), QString(), QString(), QString()}},
        {config::CurVoice, {QString(), QString(), QString(), QString()}},
        {config::TestText, {QStringLiteral("This is test Text"), std::nullopt, std::nullopt, std::nullopt}},
        {config::Font1, {verdana, verdana, shellDlg, std::nullopt}},
        {config::Font2, {verdana, verdana, shellDlg, std::nullopt}},
    };
    // Longer than every Windows read buffer (2047, 4095, 255, 127 characters).
    const QString longValue = QStringLiteral("x;\\y").repeated(1500) + QStringLiteral("end");

    IniTestFile file("config.ini");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        const auto expectAll = [&](const Readers &actual, const Readers &expected) {
            EXPECT_EQ(actual.configurator, expected.configurator);
            EXPECT_EQ(actual.saver, expected.saver);
            EXPECT_EQ(actual.panel, expected.panel);
            EXPECT_EQ(actual.wizard, expected.wizard);
        };
        // The expectation copies the row's defaults pattern: a program that reads the key must
        // return the value, and a program that does not read it stays nullopt.
        const auto likeReaders = [&](const QString &value) {
            const auto keep = [&](const std::optional<QString> &d) {
                return d ? std::optional<QString>(value) : std::nullopt;
            };
            return Readers{keep(row.defaults.configurator), keep(row.defaults.saver),
                           keep(row.defaults.panel), keep(row.defaults.wizard)};
        };

        file.write(mainWith(row.key, std::nullopt));
        expectAll(readAll(file.path(), row.key), row.defaults);
        file.write(mainWith(row.key, QString()));
        expectAll(readAll(file.path(), row.key), likeReaders(QString()));
        file.write(mainWith(row.key, longValue));
        expectAll(readAll(file.path(), row.key), likeReaders(longValue));
    }
}

// With false, the reader leaves speech empty and reads none of SayText, CurVoice or TestText, but
// it still reads WaitInterval and Font1.
TEST(ConfigIni, ConfiguratorWithoutSpeechEngineLeavesSpeechKeysUnread)
{
    IniTestFile file("config.ini");
    file.write(QStringLiteral("[main]\nSayText=1\nCurVoice=English\nTestText=Hi\nWaitInterval=9\nFont1=Arial\n"));
    const ConfiguratorConfig c = readConfiguratorConfig(file.path(), false);
    EXPECT_FALSE(c.speech);
    EXPECT_EQ(c.waitInterval, 9);
    EXPECT_EQ(c.font1, QStringLiteral("Arial"));
}

// The writer creates [main] in a missing file and writes every key in a fixed order. true is
// written as 1, and an empty font is written as "Font1=" instead of being left out.
TEST(ConfigIni, ConfiguratorSaveWritesItsKeysInOrder)
{
    IniTestFile file("config.ini");
    ConfiguratorConfigSave save;
    save.waitInterval = 5;
    save.sayText = true;
    save.curVoice = QStringLiteral("English (Great Britain)");
    save.testText = QStringLiteral("This is a test text");
    save.font1 = QString();
    save.font2 = QStringLiteral("Arial");
    save.activeBDList = QStringLiteral(";");
    ASSERT_TRUE(writeConfiguratorConfig(file.path(), save).written());
    EXPECT_EQ(file.text(), QStringLiteral("[main]\n"
                                          "WaitInterval=5\n"
                                          "SayText=1\n"
                                          "CurVoice=English (Great Britain)\n"
                                          "TestText=This is a test text\n"
                                          "Font1=\n"
                                          "Font2=Arial\n"
                                          "ActiveBDList=;\n"));
}

// The text covers what a single-key write must leave untouched: a comment line, a hexadecimal
// value kept as it was written, an unknown key, a blank line, and a second section that holds a
// key of the same name.
TEST(ConfigIni, SingleKeyWriteKeepsTheRestOfTheFile)
{
    const QString before = QStringLiteral("; written by hand\n"
                                          "[main]\n"
                                          "WaitInterval=0x05\n"
                                          "SayText=1\n"
                                          "CurVoice=Old voice\n"
                                          "ActiveBDList=;\\Basic;\n"
                                          "Unknown=kept\n"
                                          "\n"
                                          "[BPanel]\n"
                                          "WaitInterval=3000\n");
    struct Row
    {
        const char *name;
        // writeSayText returns a bool directly, while the other two writers return a result object
        // that is reduced through written().
        std::function<bool(const QString &)> write;
        QString changedLine, newLine;
    };
    const Row rows[] = {
        {"SayText by the saver at close",
         [](const QString &p) { return writeSayText(p, 0); },
         QStringLiteral("SayText=1"), QStringLiteral("SayText=0")},
        {"CurVoice by the wizard",
         [](const QString &p) {
             return writeWizardSpeech(p, true, QStringLiteral("English (America)")).written();
         },
         QStringLiteral("CurVoice=Old voice"), QStringLiteral("CurVoice=English (America)")},
        {"ActiveBDList by the wizard",
         [](const QString &p) { return writeActiveBDList(p, QStringLiteral(";\\Basic;\\English\\Verbs;")).written(); },
         QStringLiteral("ActiveBDList=;\\Basic;"), QStringLiteral("ActiveBDList=;\\Basic;\\English\\Verbs;")},
    };
    IniTestFile file("config.ini");
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        file.write(before);
        ASSERT_TRUE(row.write(file.path()));
        QString expected = before;
        // The match includes the newline, so only a whole line is replaced and not a prefix of a
        // longer value.
        expected.replace(row.changedLine + u'\n', row.newLine + u'\n');
        EXPECT_EQ(file.text(), expected);
    }
}

// The folder named in the path does not exist, and neither writer creates it: the configurator
// write reports FileNotWritten, writeSayText returns false, and no file appears.
TEST(ConfigIni, WriteIntoMissingDataFolderFails)
{
    TempEnvironment env;
    const QString path = env.root() + QStringLiteral("/no such folder/config.ini");
    EXPECT_EQ(writeConfiguratorConfig(path, ConfiguratorConfigSave()).status,
              platform::IniWriteResult::Status::FileNotWritten);
    EXPECT_FALSE(writeSayText(path, 1));
    EXPECT_FALSE(QFile::exists(path));
}
