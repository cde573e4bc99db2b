#pragma once

#include "store/speech/Speech.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The voice a program speaks with once it is chosen from CurVoice, behind two
// small interfaces so that tests can hand in a fake engine. The screen saver
// and the panel build their speech on it.
namespace store {

// The engine object of the selected voice.
class VoiceEngine
{
public:
    virtual ~VoiceEngine() = default;
    virtual void speak(const QString &text) = 0;
    // "\Pau=N\" in the text is a pause of N ms.
    virtual void speakTagged(const QString &text) = 0;
    // Drops whatever is being spoken or queued.
    virtual void audioReset() = 0;
};

// The mode enumerator.
class VoiceEnumerator
{
public:
    virtual ~VoiceEnumerator() = default;
    virtual QStringList modeNames() const = 0;
    // None when the voice cannot be selected.
    virtual std::unique_ptr<VoiceEngine> select(int position) const = 0;
};

// None: no speech engine is installed.
using CreateVoiceEnumerator = std::function<std::unique_ptr<VoiceEnumerator>()>;

// The store's speech engine (espeak-ng), or none when it is not installed.
std::unique_ptr<VoiceEnumerator> createVoiceEnumerator();

// Which mode to select for CurVoice: a position in the list, -1 for none.
using VoicePositionRule = int (*)(const QStringList &modeNames, const QString &curVoice);

class SelectedVoice
{
public:
    SelectedVoice(QString curVoice, CreateVoiceEnumerator createEnumerator);

    const QString &curVoice() const { return m_curVoice; }

    // Lists the voices and selects the one the rule gives. False when there is
    // no speech engine at all; true but no engine() when the list is empty or
    // the selection failed.
    bool select(VoicePositionRule position = voicePositionExactOrLast);

    VoiceEngine *engine() const { return m_engine.get(); }

    // The enumerator is no longer needed once a voice speaks.
    void releaseEnumerator() { m_enumerator.reset(); }
    void release();

private:
    QString m_curVoice;
    CreateVoiceEnumerator m_createEnumerator;
    std::unique_ptr<VoiceEnumerator> m_enumerator;
    std::unique_ptr<VoiceEngine> m_engine;
};

} // namespace store
