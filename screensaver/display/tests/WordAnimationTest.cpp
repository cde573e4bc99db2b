/*
 * Drives WordAnimation through a fake tick source and a fake host, so each tick is a direct call
 * to TimerFirstTTimer and each random draw comes from a queue the test fills. The parameterized
 * entry tests check, for each entry kind, how many ticks the box takes to arrive, where it rests,
 * its size and its master alpha. The other tests walk a pair through entry, show, fade-out and the
 * next pair, and also cover pausing and restarting on demand. The last test runs QtTickSource on a
 * real Qt event loop and counts its ticks.
 */
#include "screensaver/display/WordAnimation.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

using namespace saver;
using std::chrono::microseconds;

namespace {

const QSize Screen(1024, 768);

// Records calls instead of timing anything, so a test can check whether ticking runs, at what
// period, and how often start was called.
struct FakeTicks : TickSource
{
    void start(microseconds value) override
    {
        running = true;
        interval = value;
        ++starts;
    }
    void stop() override { running = false; }

    bool running = false;
    microseconds interval{0};
    int starts = 0;
};

// Renders a box as a plain bitmap of a chosen size at the start place of its kind.
struct FakeHost : AnimationHost
{
    void NextWord() override { ++nextWords; }
    void renderBox(Box box, int kind) override
    {
        BitmapLayer &layer = box == Box::Word ? word : trans;
        const QSize size = box == Box::Word ? wordSize : transSize;
        layer.bitmap().setSize(size.width(), size.height());
        // Places the box where boxStart puts it for this kind on the 1024 x 768 screen with the
        // host's current Alfa, so the tests' expected positions follow from boxStart with these
        // sizes.
        const BoxStart start = boxStart(kind, Screen, size, Alfa);
        layer.setLocation(QRectF(start.topLeft, QSizeF(size)));
        layer.setMasterAlpha(start.masterAlpha);
        // Keeps every rendered kind in order, so tests can compare it with the drawn kinds.
        rendered.push_back(kind);
    }
    int alfa() const override { return Alfa; }

    // image is declared before word and trans because both references bind to layers it adds
    // during construction; reordering would call addLayer on an image not yet built.
    LayeredImage image{Screen};
    BitmapLayer &word = image.addLayer();
    BitmapLayer &trans = image.addLayer();
    // Tests change these sizes before start to try boxes wider or taller than the screen.
    QSize wordSize{400, 100};
    QSize transSize{400, 100};
    // Boxes enter at this alpha, and the fade starts from it; entry tests set it to 0 to check
    // invisible boxes.
    int Alfa = 140;
    int nextWords = 0;
    std::vector<int> rendered;
};

class AnimationTest : public ::testing::Test
{
protected:
    // Entry kinds as drawn: kind 1 to 5 of the word box, then 11 to 15 of the translation.
    void drawKinds(int wordKind, int transKind)
    {
        // The draw hook returns these zero-based indexes: word kind 1 becomes 0, and translation
        // kind 14 becomes 3.
        draws.push_back(wordKind - 1);
        draws.push_back(transKind - 11);
    }

    // Ticks until the state changes; returns how many ticks that took.
    int ticksToLeave(AnimState state, int limit = 1000)
    {
        int count = 0;
        // The limit stops a state that never changes from looping forever; the caller then sees
        // the limit as the count.
        while (animation.animState() == state && count < limit) {
            animation.TimerFirstTTimer();
            ++count;
        }
        return count;
    }

    // ticks, host and draws are declared before animation, so they exist when animation is built
    // with references to them and with a lambda that reads draws.
    FakeTicks ticks;
    FakeHost host;
    std::deque<int> draws;
    WordAnimation animation{Screen, host.word, host.trans, host, ticks, [this](int count) {
        // Each draw takes the front of the queue, or 0 when it is empty, so an unqueued draw picks
        // kind 1 or 11; the check fails the test if a queued index is outside the range the
        // animation asked for.
        const int value = draws.empty() ? 0 : draws.front();
        if (!draws.empty())
            draws.pop_front();
        EXPECT_TRUE(value >= 0 && value < count);
        return value;
    }};
};

} // namespace

// One entry case: the kind drawn, the box size, the host's Alfa, the expected ticks to arrive, and
// the rest position and master alpha on arrival.
struct EntryRow
{
    const char *name;
    int kind;
    QSize box;
    int alfa;
    int steps;
    QPointF rest;
    int alpha;
};

// gtest prints a failing row by its name through this instead of dumping its bytes.
void PrintTo(const EntryRow &row, std::ostream *out)
{
    *out << row.name;
}

class EntryTest : public AnimationTest, public ::testing::WithParamInterface<EntryRow>
{
};

TEST_P(EntryTest, ArrivesWithinAStepOfItsTarget)
{
    const EntryRow &row = GetParam();
    // Kinds above 10 are translation kinds; the word then enters from above (kind 3) first, and
    // its entry ticks are not counted. A word case pairs with translation kind 11.
    const bool translation = row.kind > 10;
    if (translation) {
        drawKinds(3, row.kind);
        host.transSize = row.box;
    } else {
        drawKinds(row.kind, 11);
        host.wordSize = row.box;
    }
    host.Alfa = row.alfa;
    animation.start();
    if (translation)
        ticksToLeave(AnimState::WordEntering);

    const int steps = ticksToLeave(translation ? AnimState::TranslationEntering : AnimState::WordEntering);
    const BitmapLayer &layer = translation ? host.trans : host.word;
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(layer.location().topLeft(), row.rest);
    EXPECT_EQ(layer.location().size(), QSizeF(row.box));
    EXPECT_EQ(layer.masterAlpha(), row.alpha);
    // Arriving ends the box's entry: a word hands over to the translation, and a translation hands
    // over to OnShow.
    EXPECT_EQ(animation.animState(), translation ? AnimState::OnShow : AnimState::TranslationEntering);
}

// A 1024 x 768 screen: targets at (312, 51) and (312, 692 - bh) for boxes 400 wide.
INSTANTIATE_TEST_SUITE_P(Kinds, EntryTest, ::testing::Values(
    EntryRow{"FromTheLeft", 1, {400, 100}, 140, 18, {300, 51}, 140},
    EntryRow{"FromTheRight", 2, {400, 100}, 140, 22, {324, 51}, 140},
    EntryRow{"FromAbove", 3, {400, 100}, 140, 4, {312, 50}, 140},
    EntryRow{"FromBelow", 4, {400, 100}, 140, 26, {312, 68}, 140},
    EntryRow{"FadingInTo140", 5, {400, 100}, 140, 47, {312, 51}, 141},
    EntryRow{"FadingInToZero", 5, {400, 100}, 0, 1, {312, 51}, 0},
    EntryRow{"InvisibleButFlying", 1, {400, 100}, 0, 18, {300, 51}, 0},
    EntryRow{"TranslationFromAbove", 13, {400, 100}, 140, 25, {312, 575}, 140},
    EntryRow{"TranslationFromBelow", 14, {400, 100}, 140, 5, {312, 593}, 140},
    EntryRow{"TranslationTallerThanTheScreen", 13, {400, 1000}, 140, 10, {312, -300}, 140},
    EntryRow{"TranslationWiderThanTheScreen", 11, {1400, 100}, 140, 1, {-175, 592}, 140},
    EntryRow{"TranslationFadingIn", 15, {400, 100}, 140, 47, {312, 592}, 141}),
    [](const ::testing::TestParamInfo<EntryRow> &info) { return std::string(info.param.name); });

// Start renders the word at once and ticks at MotionTickInterval; the translation renders when the
// word arrives. OnShow waits 5000 ms, handed to the tick source as 5'000'000 microseconds. The
// next tick ends the wait and fading begins.
TEST_F(AnimationTest, OnePairFromEntryToTheNext)
{
    animation.setWaitInterval(5000);
    drawKinds(1, 14);
    animation.start();
    EXPECT_EQ(host.nextWords, 1);
    EXPECT_EQ(host.rendered, std::vector<int>{1});
    EXPECT_TRUE(ticks.running);
    EXPECT_EQ(ticks.interval, MotionTickInterval);
    EXPECT_EQ(animation.timerInterval(), 1);

    ticksToLeave(AnimState::WordEntering);
    EXPECT_EQ(host.rendered, (std::vector<int>{1, 14}));
    EXPECT_EQ(ticks.starts, 1);   // setting the same interval never restarts the period
    ticksToLeave(AnimState::TranslationEntering);
    EXPECT_EQ(animation.animState(), AnimState::OnShow);
    EXPECT_EQ(ticks.interval, microseconds(5'000'000));

    animation.TimerFirstTTimer();
    EXPECT_EQ(animation.animState(), AnimState::FadingOut);
    EXPECT_EQ(ticks.interval, MotionTickInterval);

    // 140, 137, ..., 8, 5: 45 fade steps, then the next tick takes the next pair.
    for (int step = 1; step <= 45; ++step)
        animation.TimerFirstTTimer();
    EXPECT_EQ(host.word.masterAlpha(), 5);
    EXPECT_EQ(host.trans.masterAlpha(), 5);
    EXPECT_EQ(host.nextWords, 1);
    // Index 2 makes the next word kind 3, entering from above, expected at (312, -50) with full
    // Alfa.
    draws.push_back(2);
    animation.TimerFirstTTimer();
    EXPECT_EQ(host.nextWords, 2);
    EXPECT_EQ(host.rendered.back(), 3);
    EXPECT_EQ(animation.animState(), AnimState::WordEntering);
    EXPECT_EQ(host.word.masterAlpha(), 140);
    EXPECT_EQ(host.word.location().topLeft(), QPointF(312, -50));
}

// With Alfa 0, each entry arrives in one tick and the fade takes one tick, after which the next
// pair has been asked for.
TEST_F(AnimationTest, AlfaZeroFadesOutAtOnce)
{
    host.Alfa = 0;
    animation.setWaitInterval(5000);
    drawKinds(5, 15);
    animation.start();
    EXPECT_EQ(ticksToLeave(AnimState::WordEntering), 1);
    EXPECT_EQ(ticksToLeave(AnimState::TranslationEntering), 1);
    animation.TimerFirstTTimer();
    EXPECT_EQ(ticksToLeave(AnimState::FadingOut), 1);
    EXPECT_EQ(host.nextWords, 2);
}

TEST_F(AnimationTest, WaitIntervalZeroKeepsThePairUntilTheNextIsAskedFor)
{
    // A wait interval of 0 leaves OnShow with no tick running until restartWithNextPair is called.
    animation.setWaitInterval(0);
    drawKinds(3, 13);
    animation.start();
    ticksToLeave(AnimState::WordEntering);
    ticksToLeave(AnimState::TranslationEntering);
    EXPECT_EQ(animation.animState(), AnimState::OnShow);
    EXPECT_FALSE(ticks.running);
    EXPECT_EQ(animation.timerInterval(), 0);

    drawKinds(2, 12);
    animation.restartWithNextPair();
    // The old translation is emptied so nothing of it paints while the new word enters.
    EXPECT_EQ(host.trans.location(), QRectF(0, 0, 0, 0));
    EXPECT_TRUE(host.trans.paintRect().isEmpty());
    EXPECT_EQ(host.nextWords, 2);
    EXPECT_EQ(host.rendered.back(), 2);
    EXPECT_EQ(animation.animState(), AnimState::WordEntering);
    EXPECT_TRUE(ticks.running);
    EXPECT_EQ(ticks.interval, MotionTickInterval);
}

TEST_F(AnimationTest, PauseFreezesAndResumesWhereItStands)
{
    animation.setWaitInterval(0);
    drawKinds(1, 11);
    animation.start();
    for (int i = 0; i < 5; ++i)
        animation.TimerFirstTTimer();
    const QRectF frozen = host.word.location();

    // Pausing stops the ticks and leaves the word where the five ticks put it.
    animation.togglePause();
    EXPECT_TRUE(animation.isPaused());
    EXPECT_FALSE(ticks.running);
    EXPECT_EQ(host.word.location(), frozen);

    // A learned word while paused brings the next pair but stays paused.
    animation.restartWithNextPair();
    EXPECT_FALSE(ticks.running);
    EXPECT_EQ(animation.animState(), AnimState::WordEntering);

    animation.togglePause();
    EXPECT_TRUE(ticks.running);
    EXPECT_EQ(ticks.interval, MotionTickInterval);

    // Paused and resumed while a pair waits for good: nothing ticks.
    ticksToLeave(AnimState::WordEntering);
    ticksToLeave(AnimState::TranslationEntering);
    // In OnShow with wait interval 0 there is no tick to resume, so pausing and resuming leaves
    // the source stopped.
    animation.togglePause();
    animation.togglePause();
    EXPECT_FALSE(ticks.running);

    // After stop, a request for the next pair starts no ticking.
    animation.stop();
    animation.restartWithNextPair();
    EXPECT_FALSE(ticks.running);
}

TEST(QtTickSource, KeepsSixtyFourTicksASecondOnAverage)
{
    int count = 0;
    QtTickSource source([&] { ++count; });
    // Runs a nested event loop for the given time, so the source's Qt timer can fire while the
    // test waits.
    const auto runFor = [](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    };
    source.start(MotionTickInterval);
    runFor(500);
    source.stop();
    const int afterStop = count;
    EXPECT_GE(count, 22);   // 32 are due; a loaded machine may lose a few
    EXPECT_LE(count, 33);
    // A further 50 ms with the loop running shows that stop leaves no tick pending.
    runFor(50);
    EXPECT_EQ(count, afterStop);
}
