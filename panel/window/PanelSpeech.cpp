/*
 * Selects the panel's voice once through store::SelectedVoice, and speaks words with it. When no
 * voice is ready, it offers to run the configurator instead. InitSpeech selects by
 * panelVoicePosition and, on success, releases the enumerator while the engine stays. speak and
 * isReady depend on that engine, and ReleaseSpeech lets it go.
 */
#include "panel/window/PanelSpeech.h"

#include "platform/MessageBox.h"
#include "store/speech/Speech.h"

namespace panel {

int panelVoicePosition(const QStringList &modeNames, const QString &curVoice)
{
    // No voice chosen yet: the panel stays silent rather than take the last one.
    if (curVoice.isEmpty())
        return -1;
    // An exact, case-sensitive match is taken, or else the last voice. With three voices,
    // "english" gives position 2.
    return store::voicePositionExactOrLast(modeNames, curVoice);
}

PanelSpeech::PanelSpeech(QString curVoice, store::CreateVoiceEnumerator createEnumerator)
    : m_voice(std::move(curVoice), std::move(createEnumerator))
{
}

bool PanelSpeech::InitSpeech()
{
    // No voice chosen: no engine is asked at all.
    if (m_voice.curVoice().isEmpty() || !m_voice.select(panelVoicePosition) || !m_voice.engine())
        return false;
    // Reached only on success; a failed InitSpeech leaves the enumerator as it was.
    m_voice.releaseEnumerator();
    return true;
}

void PanelSpeech::speak(const QString &word)
{
    if (m_voice.engine())
        m_voice.engine()->speak(word);
}

void PanelSpeech::ReleaseSpeech()
{
    m_voice.release();
}

void SayWord(PanelSpeech &speech, const QString &word, const std::function<void()> &runConfigurator)
{
    if (speech.isReady()) {
        speech.speak(word);
        return;
    }
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Lexamore could not initialize a speech engine.\n"
                       "Would you like to run Configurator to choose a necessary voice?\n"
                       "Note : You will have to restart BPanel after that."),
        QStringLiteral("Voice was not selected."), platform::MessageIcon::None, platform::MessageButtons::YesNo);
    // A null runConfigurator turns a Yes answer into nothing.
    if (answer == platform::MessageAnswer::Yes && runConfigurator)
        runConfigurator();
}

} // namespace panel
