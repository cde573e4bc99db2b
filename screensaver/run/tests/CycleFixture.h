#pragma once

#include "screensaver/run/tests/FakeSpeech.h"

#include "screensaver/startup/SaverContext.h"
#include "screensaver/startup/SaverSettings.h"
#include "screensaver/display/TickSource.h"
#include "screensaver/run/WordCycle.h"

#include "platform/MessageBox.h"
#include "store/vocabulary/VocabularyFile.h"

#include "tests/support/TempEnvironment.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace saver::test {

struct FakeTicks : TickSource
{
    void start(std::chrono::microseconds value) override
    {
        running = true;
        interval = value;
    }
    void stop() override { running = false; }

    bool running = false;
    std::chrono::microseconds interval{0};
};

// One stored row of table Data, as the file holds it.
struct StoredRow
{
    QByteArray text1;
    QByteArray text2;
    QByteArray active;
    friend bool operator==(const StoredRow &, const StoredRow &) = default;
};
void PrintTo(const StoredRow &row, std::ostream *out);

// A data folder with config.ini, themes.ini and one vocabulary, Voc/Test.lxdb,
// named in ActiveBDList; the store bound to the system's SQLite; message
// boxes recorded; every random draw taken from `draws` (0 once it is empty).
class CycleFixture : public ::testing::Test
{
protected:
    static const QSize Screen;
    static const QPoint StartPoint;

    void SetUp() override;
    void TearDown() override;

    QString vocabularyPath() const { return dataFolder + QStringLiteral("Voc/Test.lxdb"); }
    void writeVocabulary(const QVector<store::VocabularyPair> &pairs);
    // Statements run on the vocabulary as they stand (raw bytes, odd values).
    void execute(const QByteArray &sql);
    // The lines of section main of config.ini after ActiveBDList.
    void writeConfig(const QByteArray &lines);
    void writeThemes(const QByteArray &text);

    // ReadSettings, then the cycle's set-up and, as the window does after its
    // first paint, the speech set-up unless Later. With a font thread the
    // first word box is drawn there and placed by the cycle's next call.
    enum class Speech { Now, Later };
    WordCycle &start(Speech speechStart = Speech::Now, QThreadPool *fontThread = nullptr);
    void tick(int count = 1);
    // Ticks until both boxes of the pair are in place.
    void tickUntilOnShow();

    std::vector<StoredRow> storedRows();
    std::optional<QString> storedShowCount();
    QByteArray configText() const;

    TempEnvironment env;
    QString dataFolder;
    SaverContext context;
    std::deque<int> draws;
    std::deque<int> settingsDraws;
    FakeTicks ticks;
    SpeechLog speechLog;
    store::CreateVoiceEnumerator speech = fakeSpeech(speechLog);
    std::vector<platform::MessageRequest> messages;
    std::unique_ptr<SaverSettings> settings;
    std::unique_ptr<WordCycle> cycle;

private:
    platform::MessageBoxHandler m_previousHandler;
};

} // namespace saver::test
