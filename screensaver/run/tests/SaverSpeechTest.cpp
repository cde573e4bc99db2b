/*
 * Tests speechText, which repeats a word, each copy ended by a full stop and the copies joined by
 * Pause, as often as the word's length in characters allows. Tests SaverSpeech too: which voice
 * CurVoice selects, what happens with no engine or with a failed selection, and how F4's toggle
 * sets speech up, silences it and turns it back on. A fake enumerator records each selection and
 * each engine call.
 */
#include "screensaver/run/SaverSpeech.h"

#include "screensaver/run/tests/FakeSpeech.h"

#include <gtest/gtest.h>

using namespace saver;
using saver::test::SpeechLog;
using saver::test::fakeSpeech;

namespace {

// The tag placed between repeated copies, written here exactly as the expected texts hold it.
const QString Pause = QStringLiteral("\\Pau=2000\\");

} // namespace

TEST(SpeechText, RepeatsByCharactersNotBytes)
{
    // The rows fix the bounds: 28 characters give three copies, 29 and 68 give two, and 69 gives
    // one.
    const struct
    {
        const char *name;
        QString word;
        int times;
    } rows[] = {
        {"28 characters", QString(28, u'a'), 3},
        {"29 characters", QString(29, u'a'), 2},
        {"68 characters", QString(68, u'a'), 2},
        {"69 characters", QString(69, u'a'), 1},
        // Two bytes a character in UTF-8, counted as one each.
        {"28 Cyrillic characters", QString(28, u'ж'), 3},
        {"69 Cyrillic characters", QString(69, u'ж'), 1},
        // Four bytes in UTF-8 and two UTF-16 units, still one character.
        {"28 characters beyond the BMP", QString::fromUtf8(QByteArray("\xf0\x9f\x98\x80").repeated(28)), 3},
        {"29 characters beyond the BMP", QString::fromUtf8(QByteArray("\xf0\x9f\x98\x80").repeated(29)), 2},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const SpeechText s = speechText(row.word);
        QStringList expected(row.times, row.word + u'.');
        EXPECT_EQ(s.text, expected.join(Pause));
        // Only a text with more than one copy is tagged.
        EXPECT_EQ(s.tagged, row.times > 1);
    }
    // Three copies of 28 a's plus a full stop make 87 characters, and two Pause tags of 10 add 20:
    // 107.
    EXPECT_EQ(speechText(QString(28, u'a')).text.size(), 107);
}

TEST(SaverSpeech, VoiceIsTheWholeNameWithCaseOrElseTheLastOne)
{
    const QStringList names{QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("English"),
                            QStringLiteral("French")};
    const struct
    {
        const char *curVoice;
        int position;
    } rows[] = {
        {"English", 0}, {"German", 1}, {"French", 3}, {"german", 3}, {"Germ", 3}, {"", 3}, {"German ", 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.curVoice);
        SpeechLog log;
        SaverSpeech speech(1, QString::fromUtf8(row.curVoice), fakeSpeech(log, names));
        speech.InitSpeech();
        EXPECT_EQ(log.selected, std::vector<int>{row.position});
        EXPECT_EQ(speech.SpeechState(), SaverSpeech::SetUp);
        EXPECT_EQ(speech.SayText(), 1);
        EXPECT_TRUE(speech.hasEngine());
    }
}

TEST(SaverSpeech, WithoutAnEngineSpeechStaysOffAndF4DoesNothing)
{
    SpeechLog log;
    // With no engine installed, SayText reads 0 after InitSpeech even though it began at 5;
    // toggles leave it 0, and the factory is called only once.
    SaverSpeech speech(5, QStringLiteral("voice"), fakeSpeech(log, {}, false));
    speech.InitSpeech();
    EXPECT_EQ(speech.SpeechState(), SaverSpeech::Unavailable);
    EXPECT_EQ(speech.SayText(), 0);
    speech.toggle();
    speech.toggle();
    EXPECT_EQ(speech.SayText(), 0);
    EXPECT_EQ(log.enumerators, 1);
}

TEST(SaverSpeech, AFailedSelectionStillCountsAsOnButSaysNothing)
{
    SpeechLog log;
    // The selection fails, yet the state is SetUp and SayText is 1 with no engine; speakWord logs
    // nothing, and toggle still turns SayText to 0.
    SaverSpeech speech(1, QStringLiteral("voice"), fakeSpeech(log, {QStringLiteral("voice")}, true, true));
    speech.InitSpeech();
    EXPECT_EQ(speech.SpeechState(), SaverSpeech::SetUp);
    EXPECT_EQ(speech.SayText(), 1);
    EXPECT_FALSE(speech.hasEngine());
    speech.speakWord(QStringLiteral("word"));
    speech.toggle();
    EXPECT_EQ(speech.SayText(), 0);
    EXPECT_TRUE(log.calls.empty());
}

TEST(SaverSpeech, F4SetsUpSpeechFromOffAndSilencesItAtOnce)
{
    SpeechLog log;
    SaverSpeech speech(0, QStringLiteral("voice"), fakeSpeech(log));
    speech.InitSpeech();
    // With SayText 0, InitSpeech leaves the factory uncalled and the state NotStarted.
    EXPECT_EQ(speech.SpeechState(), SaverSpeech::NotStarted);
    EXPECT_EQ(log.enumerators, 0);
    speech.speakWord(QStringLiteral("quiet"));
    EXPECT_TRUE(log.calls.empty());

    // The first toggle calls the factory and sets speech up. "heard" has 5 characters, so three
    // copies go out through speakTagged, with an audioReset logged ahead of them.
    speech.toggle();
    EXPECT_EQ(speech.SpeechState(), SaverSpeech::SetUp);
    EXPECT_EQ(speech.SayText(), 1);
    speech.speakWord(QStringLiteral("heard"));
    ASSERT_EQ(log.calls.size(), 2u);
    EXPECT_EQ(log.calls[0].what, QStringLiteral("audioReset"));
    EXPECT_EQ(log.calls[1].what, QStringLiteral("speakTagged"));
    EXPECT_EQ(log.calls[1].text, QStringLiteral("heard.") + Pause + QStringLiteral("heard.") + Pause
                                     + QStringLiteral("heard."));

    speech.toggle();
    EXPECT_EQ(speech.SayText(), 0);
    // Turning speech off logs an audioReset, and the speakWord after it logs nothing.
    EXPECT_EQ(log.calls.back().what, QStringLiteral("audioReset"));
    speech.speakWord(QStringLiteral("quiet"));
    EXPECT_EQ(log.spoken().size(), 1u);

    // Back on without a second set-up.
    speech.toggle();
    EXPECT_EQ(log.enumerators, 1);
    // 69 characters give a single copy, so plain speak is used instead of speakTagged.
    speech.speakWord(QString(69, u'x'));
    EXPECT_EQ(log.calls.back().what, QStringLiteral("speak"));
}
