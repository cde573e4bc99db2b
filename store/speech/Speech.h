#pragma once

#include <functional>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <thread>
#include <vector>

// Text-to-speech over espeak-ng, loaded at run time, with the operations the
// programs rely on: list the voices by mode name in a stable order, select one
// by position, speak without waiting, drop queued speech, and tagged text with
// "\Pau=N\" pauses. Texts are UTF-8 throughout, so the "ANSI" and the wide
// callers use the same calls. Every failure of speaking is silent.
//
// espeak-ng keeps one engine per process: the first enumerator fixes its
// set-up (library, data folder, output) for the rest of the run.
namespace store {

// Whether an enumerator takes the voices as the run first listed them, or
// reads espeak-ng's data folder again, so that voices installed since show up
// without a restart of the engine.
enum class VoiceListing
{
    AsFirstListed,
    ReadAgain,
};

inline constexpr char EspeakLibrary[] = "libespeak-ng.so.1";

enum class SpeechOutput
{
    Playback,   // the default audio output; without a sound device nothing is heard
    Memory,     // synthesised into memory and only counted (tests)
};

struct SpeechSetup
{
    QString libraryName = QString::fromLatin1(EspeakLibrary);
    QString dataPath;   // espeak-ng's data folder; empty: the library's own choice
    SpeechOutput output = SpeechOutput::Playback;
};

// What the programs use: the defaults, except where LEXAMORE_ESPEAK_LIBRARY
// names another library file and LEXAMORE_SPEECH_OUTPUT is "memory", so that
// tests of whole programs can run without the library or without sound.
SpeechSetup defaultSpeechSetup();

class SpeechEngine;

// Sets espeak-ng up (loads it, reads its data, lists the voices) on a thread
// of its own, so that a program can go on with its start meanwhile; the first
// SpeechEnumerator::create() waits for it and finds the work done. done, when
// given, runs on that thread once the set-up has ended, well or not. Waits for
// the thread when destroyed.
class SpeechWarmUp
{
public:
    explicit SpeechWarmUp(const SpeechSetup &setup = defaultSpeechSetup(), std::function<void()> done = {});
    ~SpeechWarmUp();
    SpeechWarmUp(const SpeechWarmUp &) = delete;
    SpeechWarmUp &operator=(const SpeechWarmUp &) = delete;

private:
    std::thread m_thread;
};

// The mode enumerator: the installed voices and the selection of one.
class SpeechEnumerator
{
public:
    // None when the library cannot be loaded, lacks an entry point or fails
    // to initialise: that is "no speech engine" for every caller. An engine
    // without any voice gives an enumerator with an empty list.
    static std::unique_ptr<SpeechEnumerator> create(const SpeechSetup &setup = defaultSpeechSetup(),
                                                    VoiceListing listing = VoiceListing::AsFirstListed);

    // The voices' mode names in espeak-ng's order; every enumerator of a run
    // lists the same names in the same order, until one reads them again.
    const QStringList &modeNames() const { return m_names; }

    // The engine speaking with the voice at that position; none when the
    // position is outside the list or the voice cannot be loaded.
    std::unique_ptr<SpeechEngine> select(int position) const;

private:
    SpeechEnumerator(QStringList names, std::vector<QByteArray> identifiers);

    QStringList m_names;
    std::vector<QByteArray> m_identifiers;   // espeak-ng's voice files, one per name
};

class SpeechEngine
{
public:
    // Releasing the engine silences it.
    ~SpeechEngine();
    SpeechEngine(const SpeechEngine &) = delete;
    SpeechEngine &operator=(const SpeechEngine &) = delete;

    const QString &modeName() const { return m_name; }

    // Queues the text and returns at once; no tag is honoured.
    void speak(const QString &text);

    // Queues tagged text: each "\Pau=N\" is a pause of N milliseconds. All
    // other text, markup characters and other backslash sequences included, is
    // spoken as written: a word placed into tagged text can never become markup.
    void speakTagged(const QString &text);

    // Stops the current speech and drops everything queued.
    void audioReset();

    // Waits until everything queued has been spoken (synthesised, with memory
    // output); false when that takes longer than the timeout.
    bool waitUntilDone(int timeoutMs) const;

    // The mode name of the voice the library has loaded now.
    QString loadedVoiceName() const;

    // Samples synthesised with memory output since the start of the run, and
    // their rate per second.
    static qint64 synthesisedSamples();
    static int sampleRate();

private:
    friend class SpeechEnumerator;
    SpeechEngine(QString name, QByteArray identifier);
    void queue(const QByteArray &text, bool markup);

    QString m_name;
    QByteArray m_identifier;
};

// Tagged text in espeak-ng's markup: "\Pau=N\" (the tag name in any case)
// becomes a break of N ms, every other character is escaped.
QByteArray taggedTextToSsml(const QString &tagged);

// The voice the programs speak with: the first mode named exactly curVoice
// (case counts), else the last mode listed; -1 when none is listed.
int voicePositionExactOrLast(const QStringList &modeNames, const QString &curVoice);

} // namespace store
