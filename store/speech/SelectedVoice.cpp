/*
 * Adapts the store's SpeechEnumerator and SpeechEngine to the VoiceEnumerator and VoiceEngine
 * interfaces, and holds the voice chosen from CurVoice. select builds a fresh enumerator on every
 * call and asks the position rule for an index among its mode names. A negative index leaves no
 * engine. release drops both objects.
 */
#include "store/speech/SelectedVoice.h"

namespace store {

namespace {

class StoreEngine final : public VoiceEngine
{
public:
    explicit StoreEngine(std::unique_ptr<SpeechEngine> engine) : m_engine(std::move(engine)) {}
    void speak(const QString &text) override { m_engine->speak(text); }
    void speakTagged(const QString &text) override { m_engine->speakTagged(text); }
    void audioReset() override { m_engine->audioReset(); }

private:
    std::unique_ptr<SpeechEngine> m_engine;
};

class StoreEnumerator final : public VoiceEnumerator
{
public:
    explicit StoreEnumerator(std::unique_ptr<SpeechEnumerator> enumerator) : m_enumerator(std::move(enumerator)) {}
    QStringList modeNames() const override { return m_enumerator->modeNames(); }
    // A failed selection stays null instead of being wrapped, so SelectedVoice sees no engine.
    std::unique_ptr<VoiceEngine> select(int position) const override
    {
        std::unique_ptr<SpeechEngine> engine = m_enumerator->select(position);
        if (!engine)
            return nullptr;
        return std::make_unique<StoreEngine>(std::move(engine));
    }

private:
    std::unique_ptr<SpeechEnumerator> m_enumerator;
};

} // namespace

// Null when the store has no speech engine, which makes SelectedVoice::select return false.
std::unique_ptr<VoiceEnumerator> createVoiceEnumerator()
{
    std::unique_ptr<SpeechEnumerator> enumerator = SpeechEnumerator::create();
    if (!enumerator)
        return nullptr;
    return std::make_unique<StoreEnumerator>(std::move(enumerator));
}

SelectedVoice::SelectedVoice(QString curVoice, CreateVoiceEnumerator createEnumerator)
    : m_curVoice(std::move(curVoice))
    , m_createEnumerator(std::move(createEnumerator))
{
}

bool SelectedVoice::select(VoicePositionRule position)
{
    // The old engine is dropped first, so a failed reselection never leaves a stale voice, and an
    // empty factory counts the same as no engine installed.
    m_engine.reset();
    m_enumerator = m_createEnumerator ? m_createEnumerator() : nullptr;
    if (!m_enumerator)
        return false;
    // A rule result of -1 still returns true, but engine() stays null.
    const int at = position(m_enumerator->modeNames(), m_curVoice);
    if (at >= 0)
        m_engine = m_enumerator->select(at);
    return true;
}

void SelectedVoice::release()
{
    m_enumerator.reset();
    m_engine.reset();
}

} // namespace store
