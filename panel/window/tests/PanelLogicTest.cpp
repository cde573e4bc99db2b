/*
 * Tests the panel's logic that needs no window: reading and saving the BPanel settings in a
 * temporary config.ini, placing the saved rectangle on screens, picking a vocabulary, choosing and
 * using a voice through a fake enumerator, and the menu's command ids and states. The file-based
 * tests write the whole ini with writeIni and read it back through the functions the panel uses.
 * The speech test puts in a message box handler that records each request and answers from a
 * variable, then restores the previous handler.
 */
#include "panel/vocabulary/tests/VocabularyFixture.h"
#include "panel/window/PanelMenu.h"
#include "panel/window/PanelSettings.h"
#include "panel/window/PanelSpeech.h"
#include "panel/window/VocabularyChoice.h"
#include "platform/MessageBox.h"
#include "store/settings/ConfigIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace panel;

namespace {

// The same config.ini path is used for every call in a directory, so each call replaces the
// content written before.
QString writeIni(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

TEST(PanelSettingsTest, DefaultsAndTheValuesAsRead)
{
    QTemporaryDir dir;
    // The path names a file that was never written, so every value is the struct's default.
    const PanelSettings defaults = readPanelSettings(dir.filePath(QStringLiteral("config.ini")));
    EXPECT_EQ(defaults.bkColor, 16711808);
    EXPECT_EQ(defaults.textColor, 16777215);
    EXPECT_EQ(defaults.normalRect, QRect(530, 50, 300, 80));
    EXPECT_FALSE(defaults.maximized);
    EXPECT_EQ(defaults.waitInterval, 3000);

    // The section and key names differ in case from the constants and still read. "12abc" reads as
    // 12, and the empty WHeight falls back to 80.
    const QString ini = writeIni(dir, "[main]\nFont1=Verdana\nCurVoice=en-us\nActiveBDList=;\\Basic;\n"
                                      "[bpanel]\nbkcolor=255\nTextColor=12abc\nWX=-20\nWY=7\nWWidth=640\n"
                                      "WHeight=\nMAXIMIZED=2\nWaitInterval=250\n");
    const PanelSettings s = readPanelSettings(ini);
    EXPECT_EQ(s.bkColor, 255);
    EXPECT_EQ(s.textColor, 12);
    EXPECT_EQ(s.normalRect, QRect(-20, 7, 640, 80));
    // MAXIMIZED=2 counts as true, because any non-zero value does.
    EXPECT_TRUE(s.maximized);
    EXPECT_EQ(s.waitInterval, 250);

    // The reads from section main.
    const store::PanelConfig config = store::readPanelConfig(ini);
    EXPECT_EQ(config.font1, QLatin1String("Verdana"));
    // Font2 is missing from the file, so the expected value is readPanelConfig's default.
    EXPECT_EQ(config.font2, QLatin1String("MS Shell Dlg"));
    EXPECT_EQ(config.curVoice, QLatin1String("en-us"));
    EXPECT_EQ(config.activeBDList, QLatin1String(";\\Basic;"));
}

TEST(PanelSettingsTest, SaveWritesEveryKeyInItsOrder)
{
    std::vector<std::pair<QString, QString>> written;
    // Returning false for WY makes the result false, yet the keys after it are still written, as
    // the recorded list shows.
    const bool ok = savePanelSettings(
        [&](const QString &key, const QString &value) {
            written.emplace_back(key, value);
            return key != QLatin1String("WY");   // one failing write stops nothing
        },
        5000, {QRect(10, 20, 300, 90), true});
    EXPECT_FALSE(ok);
    // WHeight comes before WWidth, the order in which savePanelSettings calls the writer.
    const std::vector<std::pair<QString, QString>> expected = {
        {"WaitInterval", "5000"}, {"WX", "10"}, {"WY", "20"}, {"WHeight", "90"}, {"WWidth", "300"}, {"MAXIMIZED", "1"}};
    EXPECT_EQ(written, expected);

    QTemporaryDir dir;
    // Keys that are not saved, bkColor in BPanel and ActiveBDList in main, must survive the
    // rewrite of the file.
    const QString ini = writeIni(dir, "[main]\nActiveBDList=;\\Basic;\n[BPanel]\nbkColor=255\n");
    ASSERT_TRUE(savePanelSettings(ini, 2000, {QRect(1, 2, 3, 4), false}));
    const PanelSettings s = readPanelSettings(ini);
    EXPECT_EQ(s.normalRect, QRect(1, 2, 3, 4));
    EXPECT_EQ(s.waitInterval, 2000);
    EXPECT_EQ(s.bkColor, 255);
    EXPECT_EQ(store::readPanelConfig(ini).activeBDList, QLatin1String(";\\Basic;"));
}

TEST(PanelSettingsTest, AnIntervalBelowOneReadsAsTheShortestAndAHugeOneAsRead)
{
    struct Case
    {
        const char *stored;
        int interval;
        int period;
    };
    const Case cases[] = {
        {"-1", 10, 10},
        {"0", 10, 10},
        {"-2147483648", 10, 10},
        {"4294967295", 10, 10},   // -1 as the profile read wraps it
        {"1", 1, 10},
        {"9", 9, 10},
        {"10", 10, 10},
        {"3000", 3000, 3000},
        {"2147483647", std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {"99999999999", 1215752191, 1215752191},   // wrapped as the profile read does, still positive
    };
    QTemporaryDir dir;
    // readPanelSettings turns anything below 1 into 10 and keeps the rest, and timerPeriod then
    // raises 1 to 9 up to 10. Large stored numbers wrap as the profile read gives them: 4294967295
    // becomes -1 and then 10, while 99999999999 wraps to a positive value that is kept.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const PanelSettings s = readPanelSettings(writeIni(dir, QByteArray("[BPanel]\nWaitInterval=") + c.stored + "\n"));
        EXPECT_EQ(s.waitInterval, c.interval);
        EXPECT_EQ(timerPeriod(s.waitInterval), c.period);
    }
}

TEST(PanelSettingsTest, TheSavedRectangleOnTheScreens)
{
    // Side by side, each with a panel of the desktop along one edge.
    const QList<ScreenArea> screens = {{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)},
                                       {QRect(1280, 0, 1920, 1080), QRect(1280, 30, 1920, 1050)}};
    struct Case
    {
        const char *name;
        QRect saved;
        QRect placed;
    };
    const Case cases[] = {
        {"on the first screen", QRect(100, 100, 300, 80), QRect(100, 100, 300, 80)},
        {"on the second screen", QRect(2800, 900, 300, 80), QRect(2800, 900, 300, 80)},
        {"in the last pixels of the area", QRect(980, 690, 300, 80), QRect(980, 690, 300, 80)},
        {"only a corner shows, top left", QRect(-290, -70, 300, 80), QRect(0, 0, 300, 80)},
        {"only its top shows", QRect(500, 798, 300, 80), QRect(500, 690, 300, 80)},
        {"only a corner shows, bottom right", QRect(3198, 1078, 300, 80), QRect(2900, 1000, 300, 80)},
        {"partly below, not too large", QRect(100, 600, 300, 400), QRect(100, 370, 300, 400)},
        {"over the desktop's panel", QRect(100, 750, 300, 80), QRect(100, 690, 300, 80)},
        {"mostly on the second screen", QRect(1200, 500, 300, 80), QRect(1280, 500, 300, 80)},
        {"mostly on the first screen", QRect(1100, 500, 300, 80), QRect(980, 500, 300, 80)},
        {"off the right of the second screen", QRect(3150, 1070, 300, 80), QRect(2900, 1000, 300, 80)},
        {"on no screen", QRect(5000, 100, 300, 80), QRect(530, 50, 300, 80)},
        {"above every screen", QRect(100, -500, 300, 80), QRect(530, 50, 300, 80)},
        {"wider than its screen", QRect(-50, 100, 1300, 80), QRect(0, 100, 1280, 80)},
        {"higher than its screen", QRect(2000, 500, 300, 1100), QRect(2000, 30, 300, 1050)},
        {"huge: the screen that holds most of it", QRect(0, 0, 100000, 100000), QRect(1280, 30, 1920, 1050)},
        {"the largest a profile read gives", QRect(-32768, -32768, 65535, 65535), QRect(1280, 30, 1920, 1050)},
    };
    // In "mostly on the first screen", columns 1100 to 1399 share 180 with the first screen and
    // 120 with the second. The rectangle stays on the first, and its left edge is brought to
    // 1280-300=980. In "only its top shows", y 798 is bounded to 770-80=690. A rectangle larger
    // than every screen takes the screen with the largest overlap and shrinks to its available
    // area.
    for (const Case &c : cases)
        EXPECT_EQ(placeOnScreens(c.saved, screens), c.placed) << c.name;
    // One screen with nothing along its edges: 2 x 2 pixels showed.
    EXPECT_EQ(placeOnScreens(QRect(1278, 798, 300, 80), {{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800)}}),
              QRect(980, 720, 300, 80));
    // A screen narrower than the default place reaches: it too is brought within.
    const QList<ScreenArea> small = {{QRect(0, 0, 640, 480), QRect(0, 0, 640, 480)}};
    // The rectangle lies on no screen and falls back to 530,50, which reaches past 640. That
    // fallback is placed in turn and pulled in to 340. A saved rectangle equal to the default gets
    // the same result, because it overlaps the small screen.
    EXPECT_EQ(placeOnScreens(QRect(5000, 100, 300, 80), small), QRect(340, 50, 300, 80));
    EXPECT_EQ(placeOnScreens(QRect(530, 50, 300, 80), small), QRect(340, 50, 300, 80));
}

TEST(VocabularyChoiceTest, EntriesAndTheRandomPick)
{
    struct Case
    {
        const char *list;
        quint32 random;
        QStringList entries;
        QString entry;
    };
    const Case cases[] = {
        {";\\Basic;\\English\\Verbs;", 0, {"\\Basic", "\\English\\Verbs"}, "\\Basic"},
        {";\\Basic;\\English\\Verbs;", 1, {"\\Basic", "\\English\\Verbs"}, "\\English\\Verbs"},
        {";\\Basic;\\Extra", 1, {"\\Basic"}, "\\Basic"},
        {";", 0, {}, ""},
        {"", 0, {}, ""},
        {";;\\A;", 0, {"", "\\A"}, ""},
    };
    // An entry counts only when it ends with a semicolon. ";\Basic;\Extra" lists only \Basic, and
    // ";;\A;" lists an empty entry first, which can be chosen.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        test::ScriptedRandom random{c.random};
        const VocabularyChoice choice = pickVocabulary(QString::fromLatin1(c.list), random);
        EXPECT_EQ(choice.entries, c.entries);
        EXPECT_EQ(choice.entry, c.entry);
        // The expected index is the scripted number modulo the entry count; for example, 1 with
        // two entries picks the second.
        EXPECT_EQ(choice.chosen, c.entries.isEmpty() ? -1 : int(c.random % c.entries.size()));
    }
    // Backslashes in the entry become slashes under DataFolder's Voc folder.
    EXPECT_EQ(vocabularyPathFor(QStringLiteral("/d/"), QStringLiteral("\\English\\Verbs")),
              QLatin1String("/d/Voc/English/Verbs.lxdb"));
    EXPECT_TRUE(vocabularyPathFor(QStringLiteral("/d/"), QString()).isEmpty());
}

// Lists the given names. For a selected position, it makes an engine that appends "name:text" to a
// shared list, so the test can see which voice spoke.
class FakeVoices : public store::VoiceEnumerator
{
public:
    struct Engine : store::VoiceEngine
    {
        Engine(QString name, QStringList &spoken) : name(std::move(name)), spoken(spoken) {}
        void speak(const QString &text) override { spoken.append(name + QLatin1Char(':') + text); }
        void speakTagged(const QString &text) override { speak(text); }
        void audioReset() override {}
        QString name;
        // A reference to the test's list, which must outlive every engine that writes to it.
        QStringList &spoken;
    };
    FakeVoices(QStringList names, QStringList &spoken) : m_names(std::move(names)), m_spoken(spoken) {}
    QStringList modeNames() const override { return m_names; }
    std::unique_ptr<store::VoiceEngine> select(int position) const override
    {
        return std::make_unique<Engine>(m_names.at(position), m_spoken);
    }

private:
    QStringList m_names;
    QStringList &m_spoken;
};

TEST(PanelSpeechTest, TheVoiceRule)
{
    const QStringList voices = {"English", "german", "English (variant)"};
    // Only "English" matches exactly. Every other name, whether it differs in case or is a longer
    // or shorter form, falls to the last voice, position 2. An empty name gives -1.
    const std::pair<const char *, int> cases[] = {
        {"english", 2}, {"German", 2}, {"German2", 2}, {"English", 0}, {"English (variant)", 2}, {"", -1}};
    for (const auto &[name, position] : cases)
        EXPECT_EQ(panelVoicePosition(voices, QString::fromLatin1(name)), position) << name;
    EXPECT_EQ(panelVoicePosition({}, QStringLiteral("English")), -1);
}

TEST(PanelSpeechTest, SpeaksTheWordOrAsksForTheConfigurator)
{
    QStringList spoken;
    int enumerations = 0;
    // Counts how often an enumerator is created, to show that an empty CurVoice never asks for
    // one.
    const auto create = [&] {
        ++enumerations;
        return std::make_unique<FakeVoices>(QStringList{"a", "b"}, spoken);
    };
    std::vector<platform::MessageRequest> asked;
    platform::MessageAnswer answer = platform::MessageAnswer::Yes;
    // Replaces the message box with a recorder; answer decides what each box returns.
    const platform::MessageBoxHandler previous = platform::setMessageBoxHandler([&](const platform::MessageRequest &r) {
        asked.push_back(r);
        return answer;
    });
    int configuratorStarts = 0;
    const auto runConfigurator = [&] { ++configuratorStarts; };

    PanelSpeech silent({}, create);
    EXPECT_FALSE(silent.InitSpeech());
    EXPECT_EQ(enumerations, 0) << "no engine is asked with an empty CurVoice";
    // With the answer Yes, the configurator callback runs once.
    SayWord(silent, QStringLiteral("word"), runConfigurator);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, QLatin1String("Voice was not selected."));
    EXPECT_TRUE(asked[0].text.startsWith(QLatin1String("Lexamore could not initialize a speech engine.\nWould you")));
    EXPECT_EQ(asked[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(configuratorStarts, 1);
    answer = platform::MessageAnswer::No;
    // With No, the box is shown again, but the configurator is not started.
    SayWord(silent, QStringLiteral("word"), runConfigurator);
    EXPECT_EQ(configuratorStarts, 1);

    // A factory that returns no enumerator makes InitSpeech fail.
    PanelSpeech noEngine(QStringLiteral("a"), [] { return std::unique_ptr<store::VoiceEnumerator>(); });
    EXPECT_FALSE(noEngine.InitSpeech());

    // CurVoice "A" does not match "a" when case counts, so the last voice, "b", is selected.
    PanelSpeech ready(QStringLiteral("A"), create);
    ASSERT_TRUE(ready.InitSpeech());
    SayWord(ready, QStringLiteral("l'été"), runConfigurator);
    SayWord(ready, QStringLiteral("l'été"), runConfigurator);
    EXPECT_EQ(spoken, (QStringList{"b:l'été", "b:l'été"})) << "the last voice, each press queued";
    // The ready panel spoke without asking, so only the two earlier boxes were recorded.
    EXPECT_EQ(asked.size(), 2u);
    // The handler captures local variables, so it must be replaced before they go out of scope.
    platform::setMessageBoxHandler(previous);
}

TEST(PanelMenuTest, IntervalsChecksAndEnabledStates)
{
    // Intervals with no menu entry map to -1, including negative ones; intervalForCommand maps the
    // ids back to milliseconds.
    const std::pair<int, int> intervals[] = {{3000, 32778}, {2500, 32777}, {15000, -1}, {500, -1},
                                             {30000, 32786}, {60000, 32787}, {10000, 32785}, {-2000, -1}};
    for (const auto &[ms, id] : intervals)
        EXPECT_EQ(intervalCommandFor(ms), id) << ms;
    EXPECT_EQ(intervalForCommand(32786), 30000);
    EXPECT_EQ(intervalForCommand(32787), 60000);
    EXPECT_EQ(intervalForCommand(32785), 10000);
    EXPECT_EQ(intervalForCommand(32776), 1000);

    PanelMenu menu;
    // Vocabulary ids count from 5000 in list order, so three entries end at 5002. The text shows
    // only the last part of the path, with & doubled so that it is not taken as a shortcut mark.
    menu.setVocabularies({"\\Basic", "\\English\\Verbs", "\\R&D"});
    menu.setVocabularies({"\\Basic", "\\English\\Verbs", "\\R&D"});   // replaced, not added twice
    EXPECT_EQ(menu.action(5001)->text(), QLatin1String("Verbs"));
    EXPECT_EQ(menu.action(5002)->text(), QLatin1String("R&&D"));
    EXPECT_EQ(menu.action(5003), nullptr);

    MenuInputs inputs;
    inputs.vocabularyFailed = false;
    inputs.hasActiveRows = true;
    inputs.intervalMs = 2500;
    inputs.autoRun = true;
    inputs.openVocabulary = 1;
    // openVocabulary 1 checks id 5001 alone. The 2500 interval checks its own command and unchecks
    // the one for 3000.
    menu.apply(menuState(inputs));
    EXPECT_TRUE(menu.action(command::Learned)->isEnabled());
    EXPECT_TRUE(menu.action(32777)->isChecked());
    EXPECT_FALSE(menu.action(32778)->isChecked());
    EXPECT_TRUE(menu.action(command::AutoRun)->isChecked());
    EXPECT_TRUE(menu.action(5001)->isChecked());
    EXPECT_FALSE(menu.action(5000)->isChecked());
    EXPECT_FALSE(menu.action(command::FullWindow)->isChecked());

    inputs.hasActiveRows = false;
    inputs.maximized = true;
    inputs.autoRun = false;
    inputs.openVocabulary = -1;
    // Without active rows, Learned is disabled, and openVocabulary -1 checks no vocabulary entry.
    menu.apply(menuState(inputs));
    EXPECT_FALSE(menu.action(command::Learned)->isEnabled());
    EXPECT_TRUE(menu.action(command::FullWindow)->isChecked());
    EXPECT_FALSE(menu.action(command::AutoRun)->isChecked());
    EXPECT_FALSE(menu.action(5001)->isChecked());
    // A failed vocabulary disables Learned even when there are active rows.
    inputs.vocabularyFailed = true;
    inputs.hasActiveRows = true;
    EXPECT_FALSE(menuState(inputs).learnedEnabled);
}

} // namespace
