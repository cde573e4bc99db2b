/*
 * Google Test checks of the speech layer against the installed espeak-ng, with output kept in
 * memory so no sound device is needed. The Speech fixture creates an enumerator and an engine,
 * preferring a British English voice, and samplesOf measures synthesis as the growth of the
 * process-wide sample counter around a queue-and-wait. Other tests cover the warm-up thread, the
 * tag-to-markup conversion, the voice choice rule, dropping queued speech, failed set-ups, and
 * rereading a data folder that changes while the engine runs. The no-voice case runs in a child
 * process because espeak-ng starts only once per process.
 */
#include "tests/support/TempEnvironment.h"

#include "store/speech/Speech.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace store;

// These tests run the real espeak-ng, synthesising into memory.
namespace {

// Keeps the default library and data folder; only the output changes.
SpeechSetup memorySetup()
{
    SpeechSetup setup;
    setup.output = SpeechOutput::Memory;
    return setup;
}

// Four repeats of one sentence.
const QString LongText = QStringLiteral("This sentence is long enough to keep the synthesiser busy for a while. ").repeated(4);

class Speech : public ::testing::Test
{
protected:
    void SetUp() override
    {
        enumerator = SpeechEnumerator::create(memorySetup());
        ASSERT_TRUE(enumerator) << "espeak-ng is installed with the project's packages";
        // Falls back to position 0 when that voice is absent; the ASSERTs in SetUp end the test
        // before any body runs.
        const int english = int(enumerator->modeNames().indexOf(QStringLiteral("English (Great Britain)")));
        engine = enumerator->select(english < 0 ? 0 : english);
        ASSERT_TRUE(engine);
    }

    // Samples synthesised for what `queue` sends.
    qint64 samplesOf(const std::function<void()> &queue)
    {
        const qint64 before = SpeechEngine::synthesisedSamples();
        queue();
        EXPECT_TRUE(engine->waitUntilDone(10000));
        return SpeechEngine::synthesisedSamples() - before;
    }

    std::unique_ptr<SpeechEnumerator> enumerator;
    std::unique_ptr<SpeechEngine> engine;
};

} // namespace

// A program starts the set-up early and creates its enumerator while the
// set-up may still run; the enumerator waits for it and lists the same voices.
// One made once the set-up tells it has ended finds the engine free.
TEST(SpeechWarmUp, AnEnumeratorMadeMeanwhileOrAfterwardsFindsTheSetUpDone)
{
    std::unique_ptr<SpeechEnumerator> during;
    std::unique_ptr<SpeechEnumerator> whenDone;
    int doneCalls = 0;
    {
        // done runs on the warm-up thread after it released the mutex, so this create runs there
        // while the main thread's create may be waiting on the same mutex.
        const SpeechWarmUp warmUp(memorySetup(), [&] {
            ++doneCalls;
            whenDone = SpeechEnumerator::create(memorySetup());
        });
        during = SpeechEnumerator::create(memorySetup());
    }
    EXPECT_EQ(doneCalls, 1);
    ASSERT_TRUE(whenDone);
    EXPECT_FALSE(whenDone->modeNames().isEmpty());
    ASSERT_TRUE(during);
    const auto after = SpeechEnumerator::create(memorySetup());
    ASSERT_TRUE(after);
    EXPECT_FALSE(during->modeNames().isEmpty());
    EXPECT_EQ(during->modeNames(), after->modeNames());
    EXPECT_TRUE(during->select(0));
}

TEST_F(Speech, VoicesAreListedInTheSameOrderEveryTime)
{
    // A second create copies the list read at the start, so both must match.
    const auto second = SpeechEnumerator::create(memorySetup());
    ASSERT_TRUE(second);
    EXPECT_FALSE(enumerator->modeNames().isEmpty());
    EXPECT_EQ(second->modeNames(), enumerator->modeNames());
}

TEST_F(Speech, SelectingByPositionGivesThatVoice)
{
    const QStringList &names = enumerator->modeNames();
    const int last = int(names.size()) - 1;
    // Start, middle and end: with 100 voices the positions are 0, 49 and 99.
    for (const int position : {0, last / 2, last}) {
        SCOPED_TRACE(position);
        const auto selected = enumerator->select(position);
        ASSERT_TRUE(selected);
        EXPECT_EQ(selected->modeName(), names[position]);
        // The library's own name for its current voice must equal the listed name, proving select
        // loaded that voice.
        EXPECT_EQ(selected->loadedVoiceName(), names[position]);
    }
    EXPECT_FALSE(enumerator->select(-1));
    EXPECT_FALSE(enumerator->select(last + 1));
}

TEST_F(Speech, EachEngineSpeaksWithItsOwnVoice)
{
    // Selecting position 0 loads another voice into the shared library, so engine must reload its
    // own before speaking.
    const auto other = enumerator->select(0);
    ASSERT_TRUE(other);
    ASSERT_NE(other->modeName(), engine->modeName());
    EXPECT_GT(samplesOf([&] { engine->speak(QStringLiteral("hello")); }), 0);
    EXPECT_EQ(engine->loadedVoiceName(), engine->modeName());
}

TEST_F(Speech, PauseTagGivesARealPause)
{
    const qint64 word = samplesOf([&] { engine->speak(QStringLiteral("hello")); });
    EXPECT_GT(word, 0);

    const qint64 withoutPause = samplesOf([&] { engine->speakTagged(QStringLiteral("hello.hello.")); });
    const qint64 withPause = samplesOf([&] { engine->speakTagged(QStringLiteral("hello.\\Pau=2000\\hello.")); });
    // Sample difference converted to milliseconds: 40000 extra samples at 20000 per second give
    // 2000 ms.
    const double pauseMs = double(withPause - withoutPause) * 1000.0 / SpeechEngine::sampleRate();
    // The pause stands in for the sentence's own short pause.
    EXPECT_GT(pauseMs, 1500);
    EXPECT_LT(pauseMs, 2500);
}

// A word placed into tagged text sounds exactly as the same word given as plain
// text, where the engine honours no markup at all. Unescaped, each of these
// would be markup (the audio element even starts an external program).
TEST_F(Speech, MarkupInTaggedTextIsSpokenAsWritten)
{
    const QString words[] = {
        QStringLiteral("a<b"),
        QStringLiteral("R&amp;D"),
        QStringLiteral("x&#65;y"),
        QStringLiteral("<break time=\"20s\"/>ok"),
        QStringLiteral("<voice gender=\"female\">x</voice>"),
        QStringLiteral("<say-as interpret-as=\"characters\">abc</say-as>"),
        QStringLiteral("<audio src=\"sound.wav\">x</audio>"),
        QStringLiteral("\\Vol=0\\loud"),
        QStringLiteral("\\Pau=x\\word"),
    };
    for (const QString &word : words) {
        SCOPED_TRACE(word.toStdString());
        const qint64 plain = samplesOf([&] { engine->speak(word); });
        const qint64 tagged = samplesOf([&] { engine->speakTagged(word); });
        EXPECT_GT(plain, 0);
        // Within 2% of the plain text: escaped markup must sound the same as unmarked text.
        EXPECT_NEAR(double(tagged), double(plain), plain * 0.02);
    }
}

TEST(SpeechMarkup, TaggedTextToSsml)
{
    struct Row
    {
        QString tagged;
        std::string ssml;
    };
    // Rows cover a tag, the lower-case tag name, escaping of all five characters, tag-like text
    // that stays literal, and a non-ASCII letter passing through as its UTF-8 bytes.
    const Row rows[] = {
        {QStringLiteral("word.\\Pau=2000\\word."), "word.<break time=\"2000ms\"/>word."},
        {QStringLiteral("\\pau=5\\"), "<break time=\"5ms\"/>"},
        {QStringLiteral("a<b & \"c\" 'd' >"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt;"},
        {QStringLiteral("\\Pau=\\ \\Pau=1x\\ \\Vol=3\\"), "\\Pau=\\ \\Pau=1x\\ \\Vol=3\\"},
        {QStringLiteral("Straße \\Pau=10\\"), "Stra\xC3\x9F" "e <break time=\"10ms\"/>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tagged.toStdString());
        EXPECT_EQ(taggedTextToSsml(row.tagged).toStdString(), row.ssml);
    }
}

TEST(SpeechVoiceRule, ExactNameElseTheLastVoice)
{
    struct Row
    {
        QStringList modeNames;
        QString curVoice;
        int position;
    };
    const QStringList voices = {QStringLiteral("English"), QStringLiteral("german"),
                                QStringLiteral("English (variant)"), QStringLiteral("English")};
    // "German" misses "german" because case counts, so the last index, 3, is chosen; both empty
    // lists give -1.
    const Row rows[] = {
        {voices, QStringLiteral("English"), 0},             // the first of that name
        {voices, QStringLiteral("german"), 1},
        {voices, QStringLiteral("German"), 3},              // case counts
        {voices, QStringLiteral("English (var"), 3},        // the whole name, not a part
        {voices, QStringLiteral("English (variant) "), 3},
        {voices, QString(), 3},
        {{QStringLiteral("Français"), QStringLiteral("Ελληνικά")}, QStringLiteral("Français"), 0},
        {{QStringLiteral("only")}, QStringLiteral("other"), 0},
        {{}, QStringLiteral("English"), -1},
        {{}, QString(), -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.curVoice.toStdString());
        EXPECT_EQ(voicePositionExactOrLast(row.modeNames, row.curVoice), row.position);
    }
}

TEST_F(Speech, SpeakingQueuesAndAudioResetDropsTheQueue)
{
    const qint64 one = samplesOf([&] { engine->speak(LongText); });
    ASSERT_GT(one, 0);

    // The first text alone takes ten times as long as `one`.
    const qint64 before = SpeechEngine::synthesisedSamples();
    engine->speak(LongText.repeated(10));
    for (int i = 0; i < 10; ++i)
        engine->speak(LongText);
    // Speaking has only queued the texts: the engine is still at work.
    const QDeadlineTimer started(5000);
    // Waits until synthesis has begun, so the reset hits running speech.
    while (SpeechEngine::synthesisedSamples() == before && !started.hasExpired())
        QThread::msleep(1);
    engine->audioReset();
    const qint64 atReset = SpeechEngine::synthesisedSamples() - before;
    // A timeout of 0 passes only if nothing plays right after the reset.
    EXPECT_TRUE(engine->waitUntilDone(0));
    // Gives late callbacks time to show up in the counter.
    QThread::msleep(50);
    EXPECT_EQ(SpeechEngine::synthesisedSamples() - before, atReset);
    // Far below the twenty times one queued, so most of the queue was dropped.
    EXPECT_LT(atReset, 5 * one);

    // The engine speaks again after a reset.
    EXPECT_NEAR(double(samplesOf([&] { engine->speak(LongText); })), double(one), one * 0.02);
}

TEST(SpeechWithoutEngine, NoLibraryOrNoInitialisationMeansNoEnumerator)
{
    TempEnvironment env;
    struct Row
    {
        const char *name;
        SpeechSetup setup;
    };
    // Three ways to fail: no file to load, a library lacking the entry points, and initialisation
    // failing on an empty data folder.
    SpeechSetup missing = memorySetup();
    missing.libraryName = env.root() + QStringLiteral("/missing/libespeak-ng.so.1");
    SpeechSetup otherLibrary = memorySetup();
    otherLibrary.libraryName = QStringLiteral("libm.so.6");
    SpeechSetup noData = memorySetup();
    noData.dataPath = env.root();   // a folder without espeak-ng's data
    const Row rows[] = {
        {"missing library file", missing},
        {"library without the entry points", otherLibrary},
        {"data folder without data", noData},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(SpeechEnumerator::create(row.setup));
    }
    // None of that spoils the real engine.
    EXPECT_TRUE(SpeechEnumerator::create(memorySetup()));
}

TEST(SpeechWithoutEngine, EnvironmentCanPointTheLibraryElsewhere)
{
    TempEnvironment env;
    const QString missing = env.root() + QStringLiteral("/libespeak-ng.so.1");
    qputenv("LEXAMORE_ESPEAK_LIBRARY", missing.toUtf8());
    qputenv("LEXAMORE_SPEECH_OUTPUT", "memory");
    // The variables are read when the function runs, so unsetting them afterwards leaves setup as
    // it was read.
    const SpeechSetup setup = defaultSpeechSetup();
    qunsetenv("LEXAMORE_ESPEAK_LIBRARY");
    qunsetenv("LEXAMORE_SPEECH_OUTPUT");
    EXPECT_EQ(setup.libraryName, missing);
    EXPECT_EQ(setup.output, SpeechOutput::Memory);
    EXPECT_FALSE(SpeechEnumerator::create(setup));
    // With the variables gone the default library name returns.
    EXPECT_EQ(defaultSpeechSetup().libraryName, QString::fromLatin1(EspeakLibrary));
}

TEST(SpeechWithoutVoicesDeathTest, AnEngineThatListsNoVoiceIsStillAnEngine)
{
    // espeak-ng starts once per process: the check runs in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempEnvironment env;
    const QString data = env.root() + QStringLiteral("/espeak-ng-data/");
    QDir().mkpath(data);
    // Only the phoneme and intonation files are copied, so initialisation works but no voice file
    // exists.
    for (const char *name : {"phontab", "phonindex", "phondata", "intonations"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ESPEAK_DATA_DIR "/") + QLatin1String(name), data + QLatin1String(name)));
    SpeechSetup setup = memorySetup();
    setup.dataPath = env.root();
    EXPECT_EXIT(
        {
            const std::unique_ptr<SpeechEnumerator> enumerator = SpeechEnumerator::create(setup);
            std::exit(enumerator && enumerator->modeNames().isEmpty() && !enumerator->select(0) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

// espeak-ng's installed data folder (multiarch or not).
QString installedEspeakData()
{
    QStringList candidates;
    // Multiarch folders under /usr/lib are tried first, then the plain locations; a folder counts
    // when it holds phontab.
    for (const QString &arch : QDir(QStringLiteral("/usr/lib")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates << QStringLiteral("/usr/lib/%1/espeak-ng-data").arg(arch);
    candidates << QStringLiteral("/usr/lib/espeak-ng-data") << QStringLiteral("/usr/share/espeak-ng-data");
    for (const QString &folder : candidates)
        if (QFile::exists(folder + QStringLiteral("/phontab")))
            return folder;
    return QString();
}

} // namespace

// A data folder of our own: the installed data linked in, with one voice, so
// that a voice can be installed while the engine runs.
TEST(SpeechVoiceList, ReadingAgainFindsAVoiceInstalledSince)
{
    const QString installed = installedEspeakData();
    ASSERT_FALSE(installed.isEmpty());
    TempEnvironment env;
    const QString data = env.root() + QStringLiteral("/espeak-ng-data");
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/lang/gmw")));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/voices")));
    // Everything but the voice folders is linked in, and one voice is copied, so the first list
    // has exactly one name.
    for (const QString &entry : QDir(installed).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry != QLatin1String("lang") && entry != QLatin1String("voices")) {
            ASSERT_TRUE(QFile::link(installed + u'/' + entry, data + u'/' + entry));
        }
    }
    ASSERT_TRUE(QFile::copy(installed + QStringLiteral("/lang/gmw/en-US"), data + QStringLiteral("/lang/gmw/en-US")));

    SpeechSetup setup = memorySetup();
    setup.dataPath = data;
    const auto first = SpeechEnumerator::create(setup);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->modeNames(), QStringList{QStringLiteral("English (America)")});

    // The new voice file is written while the engine runs.
    env.writeFile(QStringLiteral("espeak-ng-data/lang/gmw/en-x-lexamore"), "name Lexamore Test\nlanguage en 5\n");
    const auto asListed = SpeechEnumerator::create(setup);
    ASSERT_TRUE(asListed);
    // The default listing returns the list read at the start, without the new voice.
    EXPECT_EQ(asListed->modeNames(), first->modeNames()) << "the others keep the list of the start";

    const auto again = SpeechEnumerator::create(setup, VoiceListing::ReadAgain);
    ASSERT_TRUE(again);
    const int added = int(again->modeNames().indexOf(QStringLiteral("Lexamore Test")));
    ASSERT_GE(added, 0) << again->modeNames().join(u',').toStdString();
    EXPECT_EQ(again->modeNames().size(), 2);
    const auto engine = again->select(added);
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->loadedVoiceName(), QStringLiteral("Lexamore Test"));
    // An enumerator made before the new list still selects its own voices.
    const auto old = first->select(0);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->loadedVoiceName(), QStringLiteral("English (America)"));

    // A voice removed since drops out of the next list.
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("/lang/gmw/en-x-lexamore")));
    // Reading again after removal gives the original single voice.
    const auto removed = SpeechEnumerator::create(setup, VoiceListing::ReadAgain);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->modeNames(), first->modeNames());
}
