#include "panel/window/PanelSpeech.h"

#include "platform/MessageBox.h"
#include "store/speech/Speech.h"

namespace panel {

namespace {

class StoreEngine : public PanelSpeech::Engine
{
public:
    explicit StoreEngine(std::unique_ptr<store::SpeechEngine> engine) : m_engine(std::move(engine)) {}
    void speak(const QString &text) override { m_engine->speak(text); }

private:
    std::unique_ptr<store::SpeechEngine> m_engine;
};

class StoreEnumerator : public PanelSpeech::Enumerator
{
public:
    explicit StoreEnumerator(std::unique_ptr<store::SpeechEnumerator> enumerator)
        : m_enumerator(std::move(enumerator))
    {
    }
    QStringList modeNames() const override { return m_enumerator->modeNames(); }
    std::unique_ptr<PanelSpeech::Engine> select(int position) const override
    {
        std::unique_ptr<store::SpeechEngine> engine = m_enumerator->select(position);
        if (!engine)
            return nullptr;
        return std::make_unique<StoreEngine>(std::move(engine));
    }

private:
    std::unique_ptr<store::SpeechEnumerator> m_enumerator;
};

} // namespace

int panelVoicePosition(const QStringList &modeNames, const QString &curVoice)
{
    // No voice chosen yet: the panel stays silent rather than take the last one.
    if (curVoice.isEmpty())
        return -1;
    return store::voicePositionExactOrLast(modeNames, curVoice);
}

PanelSpeech::PanelSpeech(QString curVoice, CreateEnumerator createEnumerator)
    : m_curVoice(std::move(curVoice))
    , m_createEnumerator(std::move(createEnumerator))
{
}

bool PanelSpeech::InitSpeech()
{
    m_engine.reset();
    if (m_curVoice.isEmpty() || !m_createEnumerator)
        return false;
    m_enumerator = m_createEnumerator();
    if (!m_enumerator)
        return false;
    const int position = panelVoicePosition(m_enumerator->modeNames(), m_curVoice);
    if (position < 0)
        return false;
    m_engine = m_enumerator->select(position);
    if (m_engine)
        m_enumerator.reset();
    return m_engine != nullptr;
}

void PanelSpeech::speak(const QString &word)
{
    if (m_engine)
        m_engine->speak(word);
}

void PanelSpeech::ReleaseSpeech()
{
    m_enumerator.reset();
    m_engine.reset();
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
    if (answer == platform::MessageAnswer::Yes && runConfigurator)
        runConfigurator();
}

std::unique_ptr<PanelSpeech::Enumerator> createStoreSpeechEnumerator()
{
    std::unique_ptr<store::SpeechEnumerator> enumerator = store::SpeechEnumerator::create();
    if (!enumerator)
        return nullptr;
    return std::make_unique<StoreEnumerator>(std::move(enumerator));
}

} // namespace panel
