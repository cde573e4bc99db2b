#pragma once

#include "screensaver/display/BoxLayout.h"
#include "screensaver/display/LayeredImage.h"
#include "screensaver/display/TickSource.h"

#include <QSize>

#include <functional>

// The animation of a word pair: the word box enters, then the translation box,
// the pair stays for the wait interval, both fade out, and the next pair
// enters. It runs on ticks from a TickSource and leaves the choice of the
// pair and the drawing of the boxes to its host.
namespace saver {

// The window side of the animation.
class AnimationHost
{
public:
    virtual ~AnimationHost() = default;
    // Prepares the next pair to show (its texts, and a new scheme or picture
    // when the settings ask for it).
    virtual void NextWord() = 0;
    // RenderLayer for the box with its current text and style at animKind.
    virtual void renderBox(Box box, int animKind) = 0;
    // The opacity of the boxes: the scheme's Alfa.
    virtual int alfa() const = 0;
};

enum class AnimState { WordEntering = 0, TranslationEntering = 1, OnShow = 2, FadingOut = 3 };

class WordAnimation
{
public:
    // Moving boxes take steps of this many pixels; fades change the opacity by FadeStep.
    static constexpr int MoveStep = 25;
    static constexpr int FadeStep = 3;

    // random(count) draws uniformly from [0, count).
    WordAnimation(QSize screen, BitmapLayer &wordLayer, BitmapLayer &transLayer, AnimationHost &host,
                  TickSource &ticks, std::function<int(int count)> random);

    // How long a complete pair stays; 0 keeps it on show until restartWithNextPair().
    void setWaitInterval(int milliseconds) { m_waitInterval = milliseconds; }

    // The first pair: a random entry for the word box, then ticks at the motion rate.
    void start();
    // One step of the animation; the host's tick handler calls it.
    void TimerFirstTTimer();
    // The current pair was learned: the translation box is hidden at once and
    // the next pair enters. A paused animation stays paused.
    void restartWithNextPair();

    // Freezes or resumes the animation where it stands.
    void togglePause();
    bool isPaused() const { return !m_enabled; }
    // No more ticks (the window closes).
    void stop();

    AnimState animState() const { return m_animState; }
    // The timer's interval as the animation sets it: 1 for motion (ticking at
    // MotionTickInterval), the wait interval while a pair is on show, 0 stopped.
    int timerInterval() const { return m_interval; }

private:
    bool stepBox(BitmapLayer &layer, Box box);
    void setInterval(int milliseconds);
    void updateTicks(bool restart);

    QSize m_screen;
    BitmapLayer &m_wordLayer;
    BitmapLayer &m_transLayer;
    AnimationHost &m_host;
    TickSource &m_ticks;
    std::function<int(int)> m_random;
    int m_waitInterval = 0;
    AnimState m_animState = AnimState::WordEntering;
    int m_animKind = 1;
    int m_interval = 0;
    bool m_enabled = true;
    bool m_ticking = false;
};

} // namespace saver
