#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The panel's speech: the voice of CurVoice by its whole name (case counting),
// else the last voice; no speech at all when CurVoice is empty. Decided once
// per start.
namespace panel {

class PanelSpeech
{
public:
    class Engine
    {
    public:
        virtual ~Engine() = default;
        virtual void speak(const QString &text) = 0;
    };

    class Enumerator
    {
    public:
        virtual ~Enumerator() = default;
        virtual QStringList modeNames() const = 0;
        virtual std::unique_ptr<Engine> select(int position) const = 0;
    };

    // None: no speech engine is installed.
    using CreateEnumerator = std::function<std::unique_ptr<Enumerator>()>;

    PanelSpeech(QString curVoice, CreateEnumerator createEnumerator);

    // True when a voice is ready.
    bool InitSpeech();
    bool isReady() const { return m_engine != nullptr; }

    // Queues the word (a second press while it is spoken queues it again).
    void speak(const QString &word);

    void ReleaseSpeech();

private:
    QString m_curVoice;
    CreateEnumerator m_createEnumerator;
    std::unique_ptr<Enumerator> m_enumerator;
    std::unique_ptr<Engine> m_engine;
};

// The position of the voice to select: the first whole, case-sensitive match,
// else the last voice; -1 for an empty name or an empty list.
int panelVoicePosition(const QStringList &modeNames, const QString &curVoice);

// "Say It.": speaks the word, or, with no voice ready, asks whether to start
// the configurator (Yes calls runConfigurator).
void SayWord(PanelSpeech &speech, const QString &word, const std::function<void()> &runConfigurator);

// The store's speech engine (espeak-ng), or none when it is not installed.
std::unique_ptr<PanelSpeech::Enumerator> createStoreSpeechEnumerator();

} // namespace panel
