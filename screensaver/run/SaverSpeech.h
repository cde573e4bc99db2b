#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The saver's speech: its voice rule (the whole mode name, case counting, or
// else the last voice), the word spoken up to three times with pauses, and the
// F4 switch. SayText is what the saver writes back when it closes.
namespace saver {

class SaverSpeech
{
public:
    // The engine object of the selected voice.
    class Engine
    {
    public:
        virtual ~Engine() = default;
        virtual void speak(const QString &text) = 0;
        // "\Pau=N\" in the text is a pause of N ms.
        virtual void speakTagged(const QString &text) = 0;
        // Drops whatever is being spoken or queued.
        virtual void audioReset() = 0;
    };

    // The mode enumerator.
    class Enumerator
    {
    public:
        virtual ~Enumerator() = default;
        virtual QStringList modeNames() const = 0;
        // None when the voice cannot be selected.
        virtual std::unique_ptr<Engine> select(int position) const = 0;
    };

    // None: no speech engine is installed.
    using CreateEnumerator = std::function<std::unique_ptr<Enumerator>()>;

    enum State { NotStarted = 0, SetUp = 1, Unavailable = 2 };

    // sayText as read from config.ini: any value but 0 asks for speech.
    SaverSpeech(int sayText, QString curVoice, CreateEnumerator createEnumerator);
    ~SaverSpeech();

    void InitSpeech();
    // The F4 key: silences speech at once, or switches it on from the next word.
    void toggle();
    // The word that is about to be shown.
    void speakWord(const QString &word);
    // The shown word was learned: what it still says is dropped.
    void silenceLearned();

    int SayText() const { return m_sayText; }
    State SpeechState() const { return m_state; }
    bool hasEngine() const { return m_engine != nullptr; }

private:
    int m_sayText;
    QString m_curVoice;
    CreateEnumerator m_createEnumerator;
    State m_state = NotStarted;
    // Both live until the program ends, as the engine may still be speaking.
    std::unique_ptr<Enumerator> m_enumerator;
    std::unique_ptr<Engine> m_engine;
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

// The speech engine of the store (espeak-ng), or none when it is not installed.
std::unique_ptr<SaverSpeech::Enumerator> createStoreSpeechEnumerator();

} // namespace saver
