#include "wizard/pages/SpeechPage.h"

#include "tests/support/TempEnvironment.h"

#include "platform/IniFile.h"
#include "widgets/linklabel/LinkLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class SpeechPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folders.appDir = env.root() + QStringLiteral("/install/");
        folders.dataDir = env.makeDataFolder();
        page = std::make_unique<wizard::CMyPropertyPage6>(folders);
        // The lambda captures this and reads voices at each call, so a later reassignment is seen
        // by the next activate or OnRefresh.
        page->setVoiceLister([this] { return voices; });
    }

    void storeConfig(const QByteArray &main)
    {
        env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\n" + main);
    }
    QString stored(const char *key) const
    {
        return platform::IniFile(folders.dataDir + QStringLiteral("config.ini"))
            .readString(QStringLiteral("main"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    bool found() const
    {
        // All four must hold: status text, both controls enabled, runtime link hidden. notFound
        // requires the exact opposite.
        return page->statusLabel()->text() == QString::fromLatin1(wizard::CMyPropertyPage6::FoundText)
            && page->voiceList()->isEnabled() && page->sayTextBox()->isEnabled() && page->runtimeLink()->isHidden();
    }
    bool notFound() const
    {
        return page->statusLabel()->text() == QString::fromLatin1(wizard::CMyPropertyPage6::NotFoundText)
            && !page->voiceList()->isEnabled() && !page->sayTextBox()->isEnabled() && !page->runtimeLink()->isHidden();
    }

    TempEnvironment env;
    wizard::WizardFolders folders;
    std::unique_ptr<wizard::CMyPropertyPage6> page;
    // The longer "Voice A (variant)" comes first, so a stored "Voice A" must pick the whole name
    // at index 1 rather than the first prefix match.
    QStringList voices = {QStringLiteral("Voice A (variant)"), QStringLiteral("Voice A"), QStringLiteral("Other")};
};

} // namespace

TEST_F(SpeechPage, SelectsTheStoredVoiceAndNextWritesTheChoice)
{
    // The stored voice differs only in case and SayText is 5. Activate should select "Voice A" and
    // tick the box.
    storeConfig("SayText=5\nCurVoice=voice a\n");
    page->show();
    page->activate();
    ASSERT_TRUE(found());
    EXPECT_EQ(page->voiceList()->count(), 3);
    EXPECT_EQ(page->voiceList()->currentText(), QStringLiteral("Voice A"));
    EXPECT_TRUE(page->sayTextBox()->isChecked()) << "any value but 0 counts as on";

    ASSERT_TRUE(page->validatePage());
    // Next normalises SayText 5 to "1" and stores the voice as the list spells it.
    EXPECT_EQ(stored("SayText"), QStringLiteral("1"));
    EXPECT_EQ(stored("CurVoice"), QStringLiteral("Voice A")) << "the full name";

    // Changes not confirmed with Next give way to the stored values.
    page->sayTextBox()->setChecked(false);
    // Index 2 is "Other".
    page->voiceList()->setCurrentIndex(2);
    // Activate reads config.ini again, which still holds SayText=1 and "Voice A", and so
    // overwrites both unconfirmed changes.
    page->activate();
    EXPECT_TRUE(page->sayTextBox()->isChecked());
    EXPECT_EQ(page->voiceList()->currentText(), QStringLiteral("Voice A"));

    page->sayTextBox()->setChecked(false);
    page->voiceList()->setCurrentIndex(2);
    ASSERT_TRUE(page->validatePage());
    // Now confirmed with Next, so the unticked box is stored as "0" and the voice as "Other".
    EXPECT_EQ(stored("SayText"), QStringLiteral("0"));
    EXPECT_EQ(stored("CurVoice"), QStringLiteral("Other"));
}

TEST_F(SpeechPage, WithoutEngineNextWritesOnlySayTextAndRefreshFindsNewVoices)
{
    storeConfig("SayText=1\nCurVoice=Kept Voice\n");
    // No voices listed: the page shows the not-found state.
    voices.clear();
    page->show();
    page->activate();
    ASSERT_TRUE(notFound());
    EXPECT_EQ(page->voiceList()->count(), 0);
    EXPECT_TRUE(page->sayTextBox()->isChecked());
    ASSERT_TRUE(page->validatePage());
    EXPECT_EQ(stored("SayText"), QStringLiteral("1"));
    // With no engine, Next leaves the stored voice as it was.
    EXPECT_EQ(stored("CurVoice"), QStringLiteral("Kept Voice"));

    // A voice installed while the page is shown; the box keeps its state.
    voices = {QStringLiteral("New Voice")};
    // OnRefresh asks the lister again. "New Voice" does not match "Kept Voice", so the first voice
    // is selected.
    page->OnRefresh();
    ASSERT_TRUE(found());
    EXPECT_TRUE(page->sayTextBox()->isChecked());
    EXPECT_EQ(page->voiceList()->currentText(), QStringLiteral("New Voice")) << "no match: the first voice";
}

TEST_F(SpeechPage, DownloadLinksOpenTheSpeechHelpUnlessAnAddressIsSet)
{
    page->activate();
    // Nine download links. The third link's text ends in a no-break space.
    ASSERT_EQ(page->voiceLinks().size(), 9);
    EXPECT_EQ(page->voiceLinks()[0]->text(), QStringLiteral("English (US) (1 Mb)"));
    EXPECT_EQ(page->voiceLinks()[2]->text(), QString::fromUtf8("Russian (2.9 Mb)\u00a0"));
    // Without links.ini, every link targets the local speech help file as a file URL.
    const QString help = QUrl::fromLocalFile(folders.appDir + QStringLiteral("help/speech.html")).toString();
    EXPECT_EQ(page->voiceLinks()[0]->target(), help);
    EXPECT_EQ(page->runtimeLink()->target(), help);

    // Once DownloadSite is set, activate re-reads it. Each target becomes the site, a slash and
    // the link's own file name.
    env.writeFile(QStringLiteral("install/links.ini"), "[links]\nDownloadSite=https://downloads.example.org/tts\n");
    page->activate();
    EXPECT_EQ(page->voiceLinks()[8]->target(), QStringLiteral("https://downloads.example.org/tts/lhttsjpj.exe"));
    EXPECT_EQ(page->runtimeLink()->target(), QStringLiteral("https://downloads.example.org/tts/spchapi.EXE"));
}
