#pragma once

#include "store/speech/SelectedVoice.h"

#include <QString>

// The saver's speech: its voice rule (the whole mode name, case counting, or
// else the last voice), the word spoken up to three times with pauses, and the
// F4 switch. SayText is what the saver writes back when it closes.
namespace saver {

class SaverSpeech
{
public:
    enum State { NotStarted = 0, SetUp = 1, Unavailable = 2 };

    // sayText as read from config.ini: any value but 0 asks for speech.
    SaverSpeech(int sayText, QString curVoice, store::CreateVoiceEnumerator createEnumerator);

    void InitSpeech();
    // The F4 key: silences speech at once, or switches it on from the next word.
    void toggle();
    // The word that is about to be shown.
    void speakWord(const QString &word);
    // The shown word was learned: what it still says is dropped.
    void silenceLearned();

    int SayText() const { return m_sayText; }
    State SpeechState() const { return m_state; }
    bool hasEngine() const { return m_voice.engine() != nullptr; }

private:
    int m_sayText;
    State m_state = NotStarted;
    // The enumerator and the engine live until the program ends, as the engine
    // may still be speaking.
    store::SelectedVoice m_voice;
};

struct SpeechText
{
    QString text;
    bool tagged = false;   // holds a pause tag
};

// The word followed by ".", repeated after a two-second pause while the text
// is shorter than 40 characters and once more while it is shorter than 70: a
// word of up to 28 characters is said three times, up to 68 twice, a longer one
// once. Characters, not bytes, are counted: the lengths were set for texts of
// one byte a character.
SpeechText speechText(const QString &word);

} // namespace saver
