#pragma once

#include "store/speech/SelectedVoice.h"

#include <QString>
#include <QStringList>

#include <functional>

// The panel's speech: the voice of CurVoice by its whole name (case counting),
// else the last voice; no speech at all when CurVoice is empty. Decided once
// per start.
namespace panel {

class PanelSpeech
{
public:
    PanelSpeech(QString curVoice, store::CreateVoiceEnumerator createEnumerator);

    // True when a voice is ready.
    bool InitSpeech();
    bool isReady() const { return m_voice.engine() != nullptr; }

    // Queues the word (a second press while it is spoken queues it again).
    void speak(const QString &word);

    void ReleaseSpeech();

private:
    store::SelectedVoice m_voice;
};

// The position of the voice to select: the first whole, case-sensitive match,
// else the last voice; -1 for an empty name or an empty list.
int panelVoicePosition(const QStringList &modeNames, const QString &curVoice);

// "Say It.": speaks the word, or, with no voice ready, asks whether to start
// the configurator (Yes calls runConfigurator).
void SayWord(PanelSpeech &speech, const QString &word, const std::function<void()> &runConfigurator);

} // namespace panel
