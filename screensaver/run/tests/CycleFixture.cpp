/*
 * A WordCycle test fixture. SetUp answers and records every message box, binds the SQLite store
 * and writes a data folder whose config names one vocabulary. start() reads the settings and
 * builds the cycle, with every random draw fed from a scripted deque. Other helpers tick the
 * animation clock and read the vocabulary file and config.ini back for the checks. TearDown
 * destroys the cycle before the settings it refers to, and both before the store is released; it
 * then puts the earlier message box handler back.
 */
#include "screensaver/run/tests/CycleFixture.h"

#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/CommaText.h"

#include <QFile>

namespace saver::test {

// StartPoint is the pointer's start, so FormMouseMove closes only past 5 pixels from (100, 100) on
// either axis.
const QSize CycleFixture::Screen(1024, 768);
const QPoint CycleFixture::StartPoint(100, 100);

// gtest calls this to show a StoredRow in a failure message.
void PrintTo(const StoredRow &row, std::ostream *out)
{
    *out << '{' << row.text1.toStdString() << ", " << row.text2.toStdString() << ", " << row.active.toStdString()
         << '}';
}

namespace {

// An empty deque yields 0. A value outside [0, count) fails the expectation but is still returned:
// for count 3, a scripted 3 marks the test failed without a throw.
int take(std::deque<int> &values, int count)
{
    int value = 0;
    if (!values.empty()) {
        value = values.front();
        values.pop_front();
    }
    EXPECT_TRUE(value >= 0 && value < count) << value << " drawn from " << count;
    return value;
}

} // namespace

// The handler goes in first so that a box shown by any later step is recorded and answered Ok.
void CycleFixture::SetUp()
{
    m_previousHandler = platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
        messages.push_back(request);
        return platform::MessageAnswer::Ok;
    });
    store::InitSqliteStore();
    dataFolder = env.makeDataFolder();
    context.DataFolder = dataFolder;
    context.InstallFolder = env.root() + QStringLiteral("/install/");
    // The default config has speech on and the shortest wait; tests call writeConfig again before
    // start() when they need other lines.
    writeConfig("WaitInterval=1\nSayText=1\n");
}

void CycleFixture::TearDown()
{
    // The cycle holds a reference to the settings, so it must be destroyed first.
    cycle.reset();
    settings.reset();
    store::ReleaseSqliteStore();
    platform::setMessageBoxHandler(std::move(m_previousHandler));
}

void CycleFixture::writeVocabulary(const QVector<store::VocabularyPair> &pairs)
{
    store::VocabularyContent content;
    content.pairs = pairs;
    ASSERT_TRUE(store::writeVocabularyFile(vocabularyPath(), content));
}

void CycleFixture::execute(const QByteArray &sql)
{
    store::TSQLite db(vocabularyPath());
    // A false result from RunQuery counts as success here; on failure the statement is printed.
    ASSERT_FALSE(db.RunQuery(sql)) << sql.constData();
}

void CycleFixture::writeConfig(const QByteArray &lines)
{
    // ActiveBDList names \Test, the vocabulary found at vocabularyPath(); the given lines follow
    // it in section main.
    env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\nActiveBDList=;\\Test;\n" + lines);
}

void CycleFixture::writeThemes(const QByteArray &text)
{
    env.writeFile(QStringLiteral("data/Lexamore/themes.ini"), text);
}

WordCycle &CycleFixture::start(Speech speechStart, QThreadPool *fontThread)
{
    // Settings and cycle draw from separate deques, so a test can script scheme picks apart from
    // word and picture picks.
    settings = std::make_unique<SaverSettings>(context, [this](int count) { return take(settingsDraws, count); });
    settings->ReadSettings();
    cycle = std::make_unique<WordCycle>(*settings, Screen, StartPoint, ticks,
                                        [this](int count) { return take(draws, count); }, speech);
    // With a font thread the first frame is Later, so the first word box is placed by the cycle's
    // next call and not here.
    cycle->FormCreate(fontThread ? WordCycle::FirstFrame::Later : WordCycle::FirstFrame::Wait, nullptr, fontThread);
    if (speechStart == Speech::Now)
        cycle->startSpeech();
    return *cycle;
}

void CycleFixture::tick(int count)
{
    for (int i = 0; i < count; ++i)
        cycle->TimerFirstTTimer();
}

void CycleFixture::tickUntilOnShow()
{
    // Capped at 1000 ticks, so an animation that never reaches OnShow fails the assert instead of
    // looping forever.
    for (int i = 0; i < 1000 && cycle->animation().animState() != AnimState::OnShow; ++i)
        cycle->TimerFirstTTimer();
    ASSERT_EQ(cycle->animation().animState(), AnimState::OnShow);
}

std::vector<StoredRow> CycleFixture::storedRows()
{
    store::TSQLite db(vocabularyPath(), store::TSQLite::OpenMode::ReadOnly);
    QByteArrayList lines;
    EXPECT_FALSE(db.RunQueryBytes("SELECT Text1, Text2, Active FROM Data", &lines));
    std::vector<StoredRow> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayList fields = store::DecodeCommaText(lines.at(i));
        rows.push_back({fields.value(0), fields.value(1), fields.value(2)});
    }
    return rows;
}

std::optional<QString> CycleFixture::storedShowCount()
{
    store::TSQLite db(vocabularyPath(), store::TSQLite::OpenMode::ReadOnly);
    return store::readDescriptionValue(db, "showcount");
}

QByteArray CycleFixture::configText() const
{
    QFile file(dataFolder + QStringLiteral("config.ini"));
    // A config.ini that is missing or can't be opened reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace saver::test
