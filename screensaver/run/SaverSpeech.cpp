#include "screensaver/run/SaverSpeech.h"

#include "store/speech/Speech.h"

namespace saver {

namespace {

const QString Pause = QStringLiteral("\\Pau=2000\\");

qsizetype characterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

class StoreEngine final : public SaverSpeech::Engine
{
public:
    explicit StoreEngine(std::unique_ptr<store::SpeechEngine> engine) : m_engine(std::move(engine)) {}
    void speak(const QString &text) override { m_engine->speak(text); }
    void speakTagged(const QString &text) override { m_engine->speakTagged(text); }
    void audioReset() override { m_engine->audioReset(); }

private:
    std::unique_ptr<store::SpeechEngine> m_engine;
};

class StoreEnumerator final : public SaverSpeech::Enumerator
{
public:
    explicit StoreEnumerator(std::unique_ptr<store::SpeechEnumerator> enumerator)
        : m_enumerator(std::move(enumerator))
    {
    }
    QStringList modeNames() const override { return m_enumerator->modeNames(); }
    std::unique_ptr<SaverSpeech::Engine> select(int position) const override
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

SpeechText speechText(const QString &word)
{
    const QString said = word + u'.';
    SpeechText result{said, false};
    for (const qsizetype limit : {40, 70}) {
        if (characterCount(result.text) < limit) {
            result.text += Pause + said;
            result.tagged = true;
        }
    }
    return result;
}

std::unique_ptr<SaverSpeech::Enumerator> createStoreSpeechEnumerator()
{
    std::unique_ptr<store::SpeechEnumerator> enumerator = store::SpeechEnumerator::create();
    if (!enumerator)
        return nullptr;
    return std::make_unique<StoreEnumerator>(std::move(enumerator));
}

SaverSpeech::SaverSpeech(int sayText, QString curVoice, CreateEnumerator createEnumerator)
    : m_sayText(sayText)
    , m_curVoice(std::move(curVoice))
    , m_createEnumerator(std::move(createEnumerator))
{
}

SaverSpeech::~SaverSpeech() = default;

void SaverSpeech::InitSpeech()
{
    m_state = NotStarted;
    if (m_sayText == 0)
        return;
    m_state = Unavailable;
    m_sayText = 0;
    m_enumerator = m_createEnumerator ? m_createEnumerator() : nullptr;
    if (!m_enumerator)
        return;   // no engine: speech stays off for the rest of the run

    const int position = store::voicePositionExactOrLast(m_enumerator->modeNames(), m_curVoice);
    if (position >= 0)
        m_engine = m_enumerator->select(position);

    // On even when the voice could not be selected: F4 then switches nothing audible.
    m_state = SetUp;
    m_sayText = 1;
}

void SaverSpeech::toggle()
{
    if (m_sayText == 1) {
        m_sayText = 0;
        if (m_engine)
            m_engine->audioReset();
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
    if (m_sayText <= 0 || m_state != SetUp || !m_engine)
        return;
    m_engine->audioReset();
    const SpeechText s = speechText(word);
    if (s.tagged)
        m_engine->speakTagged(s.text);
    else
        m_engine->speak(s.text);
}

void SaverSpeech::silenceLearned()
{
    if (m_sayText == 1 && m_engine)
        m_engine->audioReset();
}

} // namespace saver
