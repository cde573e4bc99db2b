/*
 * Tests the Color Scheme page with scripted dialogs: names, colours and folders come from queues
 * and optionals that each test sets, and the colour each colour dialog was opened with is
 * recorded. The tests write themes.ini by hand, act through the page's buttons, and check what the
 * page shows, which messages it gives and what a save writes back. No speech library can load, so
 * opening the window does not depend on one.
 */
#include "configurator/window/tests/WindowFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace configurator;

namespace {

class SchemePageTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        qputenv("LEXAMORE_ESPEAK_LIBRARY", "/nonexistent/libespeak-ng.so.1");
        WindowFixture::SetUp();
        // Each dialog answers from the test's own state instead of asking.
        dialogs.schemeName = [this](QWidget *) { return takeName(); };
        dialogs.color = [this](QWidget *, const QColor &initial) {
            dialogColors.push_back(initial);
            // An empty chosenColor answers as a cancelled dialog.
            return chosenColor;
        };
        dialogs.folder = [this](QWidget *) { return chosenFolder; };
    }

    // Names are handed out in order, one per question; an empty queue answers as a cancel.
    std::optional<QString> takeName()
    {
        if (names.empty())
            return std::nullopt;
        const QString name = names.front();
        names.erase(names.begin());
        return name;
    }
    // Saves through the window and returns themes.ini as written, failing the test if the save did
    // not go through.
    QByteArray saved()
    {
        EXPECT_TRUE(form->SaveSettings());
        return fileBytes(QStringLiteral("themes.ini"));
    }

    std::vector<QString> names;
    std::vector<QColor> dialogColors;
    std::optional<QColor> chosenColor;
    std::optional<QString> chosenFolder;
};

} // namespace

TEST_F(SchemePageTest, ThePageShowsTheStoredChoicesWithinTheControlsRanges)
{
    // Several values lie outside the controls' ranges: CurScheme in other letter case,
    // UseSchemeMode 7, ChangePictAfter 150 and ShowPict 2. Colours are numbers whose low byte is
    // red, so 255 shows as #ff0000, 65280 as #00ff00 and 16711680 as #0000ff.
    writeData(QStringLiteral("themes.ini"),
              "[main]\nThemeList=Night;Day;\nCurScheme=day\nUseSchemeMode=7\nChangePictAfter=150\nShowPict=2\n"
              "PathToPic=/srv/My Pictures\n[Day]\nAlfa=255\nScreenColor=255\nBgColor1=65280\nBgColor2=16711680\n"
              "TextColor1=0\nTextColor2=16777215\n");
    TForm1 &f = open();
    EXPECT_EQ(f.tsColorScheme->cbScheme->currentText(), QStringLiteral("Day"));
    // UseSchemeMode 7 shows as button 2, and the save writes 2.
    EXPECT_EQ(f.tsColorScheme->rgUseSchemeMode->checkedId(), 2);
    // ChangePictAfter 150 shows as 100, and that is what gets saved.
    EXPECT_EQ(f.tsColorScheme->seChangeBGI->value(), 100);
    // ShowPict 2 leaves the box unticked.
    EXPECT_FALSE(f.tsColorScheme->cbShowImage->isChecked());
    EXPECT_EQ(f.tsColorScheme->ePathToPic->text(), QStringLiteral("/srv/My Pictures"));
    EXPECT_TRUE(f.tsColorScheme->pScreen->styleSheet().contains(QStringLiteral("#ff0000")));
    EXPECT_TRUE(f.tsColorScheme->pFrame1->styleSheet().contains(QStringLiteral("background-color: #00ff00; color: #000000")));
    EXPECT_TRUE(f.tsColorScheme->pFrame2->styleSheet().contains(QStringLiteral("background-color: #0000ff; color: #ffffff")));
    // Alfa 255 shows as 250, and the shown number is what the scheme keeps.
    EXPECT_EQ(f.tsColorScheme->seLayerTransparency->value(), 250);
    const QByteArray themes = saved();
    EXPECT_TRUE(themes.contains("[Day]\nAlfa=250\n")) << themes.constData();
    EXPECT_TRUE(themes.contains("UseSchemeMode=2\n"));
    EXPECT_TRUE(themes.contains("ChangePictAfter=100\n"));
    // Night is listed without a section of its own, so its defaults are saved: Alfa 140 and a
    // black screen.
    EXPECT_TRUE(themes.contains("[Night]\nAlfa=140\nScreenColor=0\n"));

    // A mode of -1 leaves no button checked and is written back unchanged.
    writeData(QStringLiteral("themes.ini"), "[main]\nUseSchemeMode=-1\n");
    TForm1 &g = open();
    EXPECT_EQ(g.tsColorScheme->rgUseSchemeMode->checkedId(), -1);
    EXPECT_TRUE(saved().contains("UseSchemeMode=-1\n"));
}

TEST_F(SchemePageTest, NewAddsATrimmedNameAndRefusesOnesThatWouldBreakTheFile)
{
    writeData(QStringLiteral("themes.ini"), "[main]\nThemeList=Night;\n[Night]\nScreenColor=255\n");
    TForm1 &f = open();
    // There are six names: one to trim, one matching Night in other letter case, one with ";", one
    // blank, one in brackets and one with a line break.
    names = {QStringLiteral("  Ocean  "), QStringLiteral("NIGHT"), QStringLiteral("A;B"), QStringLiteral("   "),
             QStringLiteral("[x]"), QStringLiteral("Two\nLines")};
    // Only "  Ocean  " is added, trimmed; the other five are refused, with four messages among
    // them.
    for (int i = 0; i < 6; ++i)
        f.tsColorScheme->bAddScheme->click();
    // The queue is empty by now, so this click gets no name and changes nothing.
    f.tsColorScheme->bAddScheme->click();   // cancelled
    EXPECT_EQ(f.tsColorScheme->colorSchemes().names(), (QStringList{QStringLiteral("Night"), QStringLiteral("Ocean")}));
    EXPECT_EQ(f.tsColorScheme->cbScheme->currentText(), QStringLiteral("Ocean"));
    // The new scheme becomes current with the default colours: a black screen and frames, with
    // white text.
    EXPECT_TRUE(f.tsColorScheme->pScreen->styleSheet().contains(QStringLiteral("#000000")));
    EXPECT_TRUE(f.tsColorScheme->pFrame1->styleSheet().contains(QStringLiteral("background-color: #000000; color: #ffffff")));
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].text, QStringLiteral("A color scheme named \"NIGHT\" already exists."));
    EXPECT_EQ(messages[1].icon, platform::MessageIcon::Warning);
    const QString refusal = QStringLiteral("The name of a color scheme cannot hold \";\", \"[\", \"]\" or a line break.");
    EXPECT_EQ(messages[2].text, refusal);
    EXPECT_EQ(messages[3].text, refusal);
    const QByteArray themes = saved();
    EXPECT_TRUE(themes.contains("ThemeList=Night;Ocean;\n")) << themes.constData();
    EXPECT_TRUE(themes.contains("CurScheme=Ocean\n"));
    // The new scheme's section carries those same defaults.
    EXPECT_TRUE(themes.contains("[Ocean]\nAlfa=140\nScreenColor=0\nBgColor1=0\nBgColor2=0\nTextColor1=16777215\n"));
}

TEST_F(SchemePageTest, DeleteAsksKeepsTheLastSchemeAndLeavesTheSectionInTheFile)
{
    // Only B has a section; A and C are listed without one.
    writeData(QStringLiteral("themes.ini"),
              "[main]\nThemeList=A;B;C;\nCurScheme=B\n[B]\nAlfa=90\n");
    TForm1 &f = open();
    answers = {platform::MessageAnswer::No};
    // Answered No, the delete leaves all three schemes in place.
    f.tsColorScheme->bDeleteSceme->click();
    EXPECT_EQ(f.tsColorScheme->colorSchemes().names().size(), 3);
    EXPECT_EQ(messages.back().text, QStringLiteral("Are you sure want to delete the selected color scheme?"));

    answers = {platform::MessageAnswer::Yes};
    f.tsColorScheme->bDeleteSceme->click();
    EXPECT_EQ(f.tsColorScheme->colorSchemes().names(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // Deleting B, the current scheme, leaves A shown.
    EXPECT_EQ(f.tsColorScheme->cbScheme->currentText(), QStringLiteral("A"));
    answers = {platform::MessageAnswer::Yes};
    f.tsColorScheme->bDeleteSceme->click();
    messages.clear();
    // With one scheme left, the click only gives an information message and deletes nothing.
    f.tsColorScheme->bDeleteSceme->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("You can't delete the last color scheme"));
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(f.tsColorScheme->colorSchemes().names(), QStringList{QStringLiteral("C")});

    const QByteArray themes = saved();
    EXPECT_TRUE(themes.contains("ThemeList=C;\n")) << themes.constData();
    // B is gone from ThemeList, but its section stays in the file.
    EXPECT_TRUE(themes.contains("[B]\nAlfa=90\n"));
}

TEST_F(SchemePageTest, ColourButtonsStartFromTheSchemesColourAndStoreTheChoice)
{
    // TextColor2 32768 sits in the green byte, so the dialog must open at (0, 128, 0).
    writeData(QStringLiteral("themes.ini"), "[main]\nThemeList=Night;\n[Night]\nTextColor2=32768\n");
    TForm1 &f = open();
    // This first dialog is cancelled, so only its starting colour is checked.
    chosenColor = std::nullopt;
    f.tsColorScheme->bSetTextColor2->click();
    ASSERT_EQ(dialogColors.size(), 1u);
    EXPECT_EQ(dialogColors[0], QColor(0, 128, 0));

    const std::pair<QPushButton *, const char *> buttons[] = {
        {f.tsColorScheme->bSetTextColor1, "TextColor1=255\n"}, {f.tsColorScheme->bSetBGColor1, "BgColor1=255\n"},
        {f.tsColorScheme->bSetTextColor2, "TextColor2=255\n"}, {f.tsColorScheme->bSetBGColor2, "BgColor2=255\n"},
        {f.tsColorScheme->bScreenColor, "ScreenColor=255\n"}};
    // Every button now chooses red, which the save writes as 255 under each button's key.
    chosenColor = QColor(255, 0, 0);
    for (const auto &[button, line] : buttons)
        button->click();
    EXPECT_TRUE(f.tsColorScheme->pScreen->styleSheet().contains(QStringLiteral("background-color: #ff0000")));
    // Both of frame 2's colours were set to red, so its background and text match.
    EXPECT_TRUE(f.tsColorScheme->pFrame2->styleSheet().contains(QStringLiteral("background-color: #ff0000; color: #ff0000")));
    const QByteArray themes = saved();
    for (const auto &[button, line] : buttons)
        EXPECT_TRUE(themes.contains(line)) << line;

    chosenFolder = QStringLiteral("/home/me/Bilder 'neu'");
    // A chosen folder fills the path field, and the cancelled choice that follows leaves it as it
    // is.
    f.tsColorScheme->Button3->click();
    chosenFolder = std::nullopt;
    f.tsColorScheme->Button3->click();
    EXPECT_EQ(f.tsColorScheme->ePathToPic->text(), QStringLiteral("/home/me/Bilder 'neu'"));
}

TEST_F(SchemePageTest, WithoutSchemesColourButtonsAndDeleteDoNothing)
{
    TForm1 &f = open();
    chosenColor = QColor(255, 0, 0);
    for (QPushButton *button : {f.tsColorScheme->bSetTextColor1, f.tsColorScheme->bSetBGColor1, f.tsColorScheme->bSetTextColor2, f.tsColorScheme->bSetBGColor2, f.tsColorScheme->bScreenColor,
                                f.tsColorScheme->bDeleteSceme})
        button->click();
    // No colour dialog opened, and no delete question was asked.
    EXPECT_TRUE(dialogColors.empty());
    EXPECT_TRUE(messages.empty());
    // With no scheme, the transparency box shows 60, and stepping it must not create a scheme.
    EXPECT_EQ(f.tsColorScheme->seLayerTransparency->value(), 60);
    f.tsColorScheme->seLayerTransparency->stepUp();
    EXPECT_TRUE(f.tsColorScheme->colorSchemes().schemes().isEmpty());
    const QByteArray themes = saved();
    // An empty list is still written, as an empty ThemeList line.
    EXPECT_TRUE(themes.contains("ThemeList=\n")) << themes.constData();
}

TEST_F(SchemePageTest, SchemeNamesTheFileCannotHoldAreLeftOutAndTheSaveGoesThrough)
{
    // Written by hand: "]" and a carriage return in names could never be
    // written back, and would make every save fail.
    writeData(QStringLiteral("themes.ini"),
              "[main]\nThemeList=Br]acket;Night;Two\rLines;\n[Night]\nScreenColor=255\n[Br]acket]\nAlfa=60\n");
    TForm1 &f = open();
    // The names holding "]" or a carriage return are dropped on load, leaving Night alone.
    EXPECT_EQ(f.tsColorScheme->colorSchemes().names(), QStringList{QStringLiteral("Night")});
    const QByteArray themes = saved();
    EXPECT_TRUE(themes.contains("ThemeList=Night;\n")) << themes.constData();
    // The dropped name's section is still in the file after the save.
    EXPECT_TRUE(themes.contains("[Br]acket]\nAlfa=60\n")) << "the rest of the file stays";
}

// Names that find one section (letter case, white space at an end) would show
// one section's colours twice and save the second's edits over the first's:
// the first is kept, the page says which were left out.
TEST_F(SchemePageTest, ListedNamesOfOneSectionLoadTheFirstAndSaySo)
{
    // Night and Day are followed by two more spellings that find the Night section, and by main,
    // the name of the file's own section.
    writeData(QStringLiteral("themes.ini"), "[main]\nThemeList=Night;Day;night;Night\xE3\x80\x80;main;\n"
                                            "[Night]\nScreenColor=255\n[Day]\nScreenColor=7\n");
    TForm1 &f = open();
    // Only the first of the names that find one section is kept.
    EXPECT_EQ(f.tsColorScheme->colorSchemes().names(), (QStringList{QStringLiteral("Night"), QStringLiteral("Day")}));
    // The kept Night shows its own section's colour.
    EXPECT_EQ(f.tsColorScheme->colorSchemes().schemes()[0].ScreenColor, 255);
    ASSERT_EQ(messages.size(), 1u);
    // The message names the left-out spellings, while main is dropped without being named.
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("\"night\", \"Night\u3000\""))) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].text.contains(QStringLiteral("main")));
    const QByteArray themes = saved();
    EXPECT_TRUE(themes.contains("ThemeList=Night;Day;\n")) << themes.constData();
    // The text before the first section header after the start must hold no Alfa, so no scheme
    // wrote its values into [main].
    EXPECT_FALSE(themes.mid(0, themes.indexOf("\n[", 1)).contains("Alfa")) << "colours written into [main]";
}
