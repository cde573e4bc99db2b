/*
 * Tests the General page when the speech library cannot be loaded: the controls show their empty
 * state, ticking SayText only offers a download, and a save keeps the stored voice and test text.
 */
#include "configurator/window/tests/WindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using namespace configurator;

namespace {

class NoSpeechEngineTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // A library path that cannot exist makes the engine search fail before the window opens.
        qputenv("LEXAMORE_ESPEAK_LIBRARY", "/nonexistent/libespeak-ng.so.1");
        WindowFixture::SetUp();
        // These stored values would be shown by a working engine, so the test can see them ignored
        // here.
        writeData(QStringLiteral("config.ini"), "[main]\nSayText=1\nCurVoice=English (America)\nTestText=Mine\n");
    }
};

} // namespace

TEST_F(NoSpeechEngineTest, TickingAsksToDownloadAndNeverStaysTicked)
{
    // Both answers run against a freshly opened window, with the opener's record removed, so each
    // pass sees only its own starts.
    for (platform::MessageAnswer answer : {platform::MessageAnswer::No, platform::MessageAnswer::Yes}) {
        SCOPED_TRACE(int(answer));
        QFile::remove(opener + QStringLiteral(".starts"));
        messages.clear();
        TForm1 &f = openGeneralPage();
        ASSERT_TRUE(f.tsGeneral->noSpeechEngine());
        EXPECT_FALSE(f.tsGeneral->cbSayText->isChecked());
        EXPECT_EQ(f.tsGeneral->cbEngine->count(), 0);
        // The stored TestText is not shown; the page's own default text takes its place.
        EXPECT_EQ(f.tsGeneral->eTestText->text(), QStringLiteral("This is a test text"));
        f.tsGeneral->BitBtn1->click();   // silent

        answers = {answer};
        // The click asks the question, and whatever the answer, the box ends unticked.
        f.tsGeneral->cbSayText->click();
        EXPECT_FALSE(f.tsGeneral->cbSayText->isChecked());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Lexamore could not find any compatible speech engine installed. "
                                                   "Would you like to download it now?"));
        EXPECT_EQ(messages[0].buttons, platform::MessageButtons::YesNo);
        if (answer == platform::MessageAnswer::Yes) {
            // Without an address in links.ini: the installed help's page on speech.
            EXPECT_EQ(test::stubStarts(opener),
                      QStringLiteral("start\n1\n[file://%1help/speech.html]\n").arg(install));
        } else {
            // After No, nothing is opened within the short wait.
            EXPECT_EQ(test::stubStarts(opener, 300), QString());
        }
    }
}

TEST_F(NoSpeechEngineTest, SaveLeavesTheVoiceAndTestTextAsTheFileHoldsThem)
{
    TForm1 &f = openGeneralPage();
    ASSERT_TRUE(f.SaveSettings());
    const QByteArray config = fileBytes(QStringLiteral("config.ini"));
    // SayText is written as 0, while the voice and the test text go back exactly as they were
    // read.
    EXPECT_TRUE(config.contains("SayText=0\n")) << config.constData();
    EXPECT_TRUE(config.contains("CurVoice=English (America)\n"));
    EXPECT_TRUE(config.contains("TestText=Mine\n"));
}
