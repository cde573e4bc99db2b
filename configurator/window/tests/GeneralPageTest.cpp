/*
 * Tests the General page against a real speech library: which stored config.ini values select
 * which controls, what a save writes back, and that the test button synthesises once per click.
 * Each test opens the window on its General page through the fixture and reads the page's public
 * controls.
 */
#include "configurator/window/tests/WindowFixture.h"

#include "store/speech/Speech.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace configurator;

namespace {

class GeneralPageTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // Set before the fixture's SetUp, so every engine started during the tests sees it.
        qputenv("LEXAMORE_SPEECH_OUTPUT", "memory");
        WindowFixture::SetUp();
        enumerator = store::SpeechEnumerator::create();
        // Without the library no voice can be listed, and every expectation below would fail for
        // that reason alone; the message says why.
        ASSERT_TRUE(enumerator) << "espeak-ng is a dependency of the project";
        // The rows use the voice at index 2, and the save test uses indexes 1 and 2, so at least
        // three voices are needed.
        ASSERT_GE(enumerator->modeNames().size(), 3);
    }

    std::unique_ptr<store::SpeechEnumerator> enumerator;
};

} // namespace

TEST_F(GeneralPageTest, StoredValuesSelectWhatTheRulesSay)
{
    const QStringList voices = enumerator->modeNames();
    struct Row
    {
        const char *name;
        QByteArray config;
        bool sayText;
        int voice;
        QString testText;
        int delay;
        QString font1, font2;
    };
    // Each row is a config.ini body paired with what the page must then show: a missing [main]
    // gives every default, a voice name in other letter case still matches, SayText 2 reads as
    // unticked, WaitInterval 0 rises to 1 and 75 falls to 60, and a voice given only by the start
    // of its name falls back to the first voice.
    const Row rows[] = {
        {"no section main", "[other]\nx=1\n", true, 0, QStringLiteral("This is test Text"), 2,
         QStringLiteral("Verdana"), QStringLiteral("Verdana")},
        {"voice in other case, SayText 2, delay 0",
         "[main]\nCurVoice=" + voices.at(2).toUpper().toUtf8() + "\nSayText=2\nWaitInterval=0\nTestText=Hi 'there'\n"
         "Font1=No Such Face\nFont2=\n",
         false, 2, QStringLiteral("Hi 'there'"), 1, QStringLiteral("No Such Face"), QString()},
        {"start of a voice's name, delay 75",
         "[main]\nCurVoice=" + voices.at(2).left(2).toUtf8() + "\nWaitInterval=75\n", true, 0,
         QStringLiteral("This is test Text"), 60, QStringLiteral("Verdana"), QStringLiteral("Verdana")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        writeData(QStringLiteral("config.ini"), row.config);
        // Each pass reopens the window through the fixture after the file has been rewritten.
        TForm1 &f = openGeneralPage();
        EXPECT_FALSE(f.tsGeneral->noSpeechEngine());
        EXPECT_EQ(f.tsGeneral->cbEngine->count(), voices.size());
        EXPECT_EQ(f.tsGeneral->cbSayText->isChecked(), row.sayText);
        EXPECT_EQ(f.tsGeneral->cbEngine->currentIndex(), row.voice);
        // An engine runs for the shown voice whatever the stored voice was.
        ASSERT_TRUE(f.tsGeneral->speechEngine());
        EXPECT_EQ(f.tsGeneral->speechEngine()->modeName(), voices.at(row.voice));
        EXPECT_EQ(f.tsGeneral->eTestText->text(), row.testText);
        EXPECT_EQ(f.tsGeneral->seDelay->value(), row.delay);
        EXPECT_EQ(f.tsGeneral->cbFont1->currentText(), row.font1);
        EXPECT_EQ(f.tsGeneral->cbFont2->currentText(), row.font2);
    }
}

TEST_F(GeneralPageTest, SaveWritesTheShownValuesWithTheDelayInItsRange)
{
    writeData(QStringLiteral("config.ini"), "[main]\nCurVoice=" + enumerator->modeNames().at(1).toUtf8() + "\n");
    TForm1 &f = openGeneralPage();
    f.tsGeneral->cbEngine->setCurrentIndex(2);
    EXPECT_EQ(f.tsGeneral->speechEngine()->modeName(), enumerator->modeNames().at(2));
    // Typing 0 into the spin box's own line edit, below its range, must still be saved as
    // WaitInterval=1.
    f.tsGeneral->seDelay->findChild<QLineEdit *>()->setText(QStringLiteral("0"));
    f.tsGeneral->eTestText->setText(QStringLiteral("Zwei, \"drei\""));
    // With no SayText stored, the page opens ticked, so this click unticks it and the save writes
    // 0.
    f.tsGeneral->cbSayText->click();
    ASSERT_TRUE(f.SaveSettings());
    const QByteArray config = fileBytes(QStringLiteral("config.ini"));
    EXPECT_TRUE(config.contains("WaitInterval=1\n")) << config.constData();
    EXPECT_TRUE(config.contains("SayText=0\n"));
    EXPECT_TRUE(config.contains("CurVoice=" + enumerator->modeNames().at(2).toUtf8() + "\n"));
    EXPECT_TRUE(config.contains("TestText=Zwei, \"drei\"\n"));
    // Font1 was never touched, so the default face is what gets written.
    EXPECT_TRUE(config.contains("Font1=Verdana\n"));
    EXPECT_TRUE(messages.empty());
}

TEST_F(GeneralPageTest, TheTestButtonSpeaksEachClickWithTheShownVoice)
{
    TForm1 &f = openGeneralPage();
    // synthesisedSamples is a running total, so each measure subtracts the count taken before the
    // clicks.
    const qint64 before = store::SpeechEngine::synthesisedSamples();
    f.tsGeneral->BitBtn1->click();
    ASSERT_TRUE(f.tsGeneral->speechEngine()->waitUntilDone(10000));
    const qint64 once = store::SpeechEngine::synthesisedSamples() - before;
    EXPECT_GT(once, 0);
    f.tsGeneral->BitBtn1->click();
    f.tsGeneral->BitBtn1->click();
    ASSERT_TRUE(f.tsGeneral->speechEngine()->waitUntilDone(10000));
    // Three clicks must give at least three times one click's samples, less a tenth of one, so no
    // click is lost while an earlier one is still speaking.
    EXPECT_GE(store::SpeechEngine::synthesisedSamples() - before, once * 3 - once / 10);
}
