/*
 * Builds the text spoken for a word and runs one voice engine through three states: InitSpeech
 * selects the voice once, ending in SetUp or Unavailable. toggle flips speech and starts that
 * set-up the first time speech is switched on. speakWord and silenceLearned act only while speech
 * is on and an engine exists. m_sayText is both the on/off switch and the value SayText reports.
 */
#include "screensaver/run/SaverSpeech.h"

#include "store/speech/Speech.h"

namespace saver {

namespace {

const QString Pause = QStringLiteral("\\Pau=2000\\");

// Counts code points: a low surrogate right after a high surrogate belongs to the same character,
// so a two-unit emoji counts once.
qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

} // namespace

SpeechText speechText(const QString &word)
{
    const QString said = word + u'.';
    SpeechText result{said, false};
    // Example: "cat" gives "cat." (4 characters, under 40), then 4 + 10 + 4 = 18 (under 70), so
    // the word is said three times.
    for (const qsizetype limit : {40, 70}) {
        if (characterCount(result.text) < limit) {
            result.text += Pause + said;
            result.tagged = true;
        }
    }
    return result;
}

SaverSpeech::SaverSpeech(int sayText, QString curVoice, store::CreateVoiceEnumerator createEnumerator)
    : m_sayText(sayText)
    , m_voice(std::move(curVoice), std::move(createEnumerator))
{
}

void SaverSpeech::InitSpeech()
{
    m_state = NotStarted;
    if (m_sayText == 0)
        return;
    // Set before the selection so that a failure leaves speech off and toggle refuses to start it
    // again.
    m_state = Unavailable;
    m_sayText = 0;
    if (!m_voice.select())
        return;   // no engine: speech stays off for the rest of the run

    // On even when the voice could not be selected: F4 then switches nothing audible.
    m_state = SetUp;
    m_sayText = 1;
}

void SaverSpeech::toggle()
{
    // Off only resets the audio and keeps m_state, so switching on again skips the set-up.
    if (m_sayText == 1) {
        m_sayText = 0;
        if (m_voice.engine())
            m_voice.engine()->audioReset();
        return;
    }
    if (m_state == Unavailable)
        return;
    m_sayText = 1;
    if (m_state == NotStarted)
        InitSpeech();
}

void SaverSpeech::speakWord(const QString &word)
{
    store::VoiceEngine *engine = m_voice.engine();
    if (m_sayText <= 0 || m_state != SetUp || !engine)
        return;
    // Drops what the previous word still has queued.
    engine->audioReset();
    const SpeechText s = speechText(word);
    if (s.tagged)
        engine->speakTagged(s.text);
    else
        engine->speak(s.text);
}

void SaverSpeech::silenceLearned()
{
    if (m_sayText == 1 && m_voice.engine())
        m_voice.engine()->audioReset();
}

} // namespace saver
