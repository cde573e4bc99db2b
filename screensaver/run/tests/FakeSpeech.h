/*
 * A speech engine that records what it is asked. fakeSpeech returns a factory that counts its own
 * calls and yields no enumerator when not installed. Otherwise it yields an enumerator that logs
 * each selected position and hands out engines that log each speak, speakTagged and audioReset
 * with its text. All of them write into one SpeechLog by reference, so the log must outlive them.
 */
#pragma once

#include "screensaver/run/SaverSpeech.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A speech engine that records what it is asked to do.
namespace saver::test {

struct SpeechLog
{
    struct Call
    {
        QString what;   // "speak", "speakTagged" or "audioReset"
        QString text;
    };
    std::vector<Call> calls;
    std::vector<int> selected;   // positions passed to select()
    int enumerators = 0;

    // The text of each speak and speakTagged call in order; an audioReset carries no text and is
    // left out.
    std::vector<QString> spoken() const
    {
        std::vector<QString> texts;
        for (const Call &call : calls) {
            if (call.what != QLatin1String("audioReset"))
                texts.push_back(call.text);
        }
        return texts;
    }
};

class FakeEngine final : public store::VoiceEngine
{
public:
    explicit FakeEngine(SpeechLog &log) : m_log(log) {}
    void speak(const QString &text) override { m_log.calls.push_back({QStringLiteral("speak"), text}); }
    void speakTagged(const QString &text) override { m_log.calls.push_back({QStringLiteral("speakTagged"), text}); }
    void audioReset() override { m_log.calls.push_back({QStringLiteral("audioReset"), QString()}); }

private:
    SpeechLog &m_log;
};

class FakeEnumerator final : public store::VoiceEnumerator
{
public:
    FakeEnumerator(SpeechLog &log, QStringList names, bool selectFails)
        : m_log(log), m_names(std::move(names)), m_selectFails(selectFails)
    {
    }
    QStringList modeNames() const override { return m_names; }
    std::unique_ptr<store::VoiceEngine> select(int position) const override
    {
        m_log.selected.push_back(position);
        // The position is logged even when the selection then fails. It fails when told to, or
        // when the position is outside the names, for example 4 with four names.
        if (m_selectFails || position < 0 || position >= m_names.size())
            return nullptr;
        return std::make_unique<FakeEngine>(m_log);
    }

private:
    SpeechLog &m_log;
    QStringList m_names;
    bool m_selectFails;
};

// installed false: no speech engine at all.
inline store::CreateVoiceEnumerator fakeSpeech(SpeechLog &log, QStringList names = {QStringLiteral("voice")},
                                               bool installed = true, bool selectFails = false)
{
    // The log is captured by reference and the names and flags by copy. enumerators also counts a
    // call that returns null.
    return [&log, names, installed, selectFails]() -> std::unique_ptr<store::VoiceEnumerator> {
        ++log.enumerators;
        if (!installed)
            return nullptr;
        return std::make_unique<FakeEnumerator>(log, names, selectFails);
    };
}

} // namespace saver::test
