/*
 * Drives the word and translation boxes through a cycle, one step per tick. The word's box enters,
 * then the translation's, both stay for the wait interval, then they fade out together and the
 * next word starts. Entry is a horizontal move, a vertical move or a fade, picked by the kind's
 * last digit; the host draws each box for its kind and gives the target opacity. Every interval
 * change goes through setInterval and updateTicks, which start, restart or stop the TickSource to
 * match the enabled flag and the interval.
 */
#include "screensaver/display/WordAnimation.h"

#include <cmath>

namespace saver {

namespace {

// A marker, not a real period: updateTicks turns it into MotionTickInterval, 15625 microseconds or
// 64 ticks a second.
constexpr int MotionInterval = 1;

// A box steps toward its target, whichever side it starts on, so that it
// arrives even when a very wide or tall box has its target beyond the start.
qreal stepToward(qreal position, int target)
{
    // Within MoveStep of the target the box stays put, so it stops less than MoveStep short and
    // never passes the target.
    if (std::abs(target - position) < WordAnimation::MoveStep)
        return position;
    return target > position ? position + WordAnimation::MoveStep : position - WordAnimation::MoveStep;
}

} // namespace

WordAnimation::WordAnimation(QSize screen, BitmapLayer &wordLayer, BitmapLayer &transLayer, AnimationHost &host,
                             TickSource &ticks, std::function<int(int count)> random)
    : m_screen(screen)
    , m_wordLayer(wordLayer)
    , m_transLayer(transLayer)
    , m_host(host)
    , m_ticks(ticks)
    , m_random(std::move(random))
{
}

void WordAnimation::start()
{
    setInterval(MotionInterval);
    m_animKind = 1 + m_random(5);
    m_animState = AnimState::WordEntering;
    m_host.NextWord();
    m_host.renderBox(Box::Word, m_animKind);
}

void WordAnimation::TimerFirstTTimer()
{
    switch (m_animState) {
    case AnimState::WordEntering:
        if (stepBox(m_wordLayer, Box::Word)) {
            m_animState = AnimState::TranslationEntering;
            // Translation kinds are 11 plus the same random value as word kinds take after 1.
            // stepBox reads kind % 10, so they move like the word kinds.
            m_animKind = 11 + m_random(5);
            m_host.renderBox(Box::Translation, m_animKind);
        }
        break;
    case AnimState::TranslationEntering:
        if (stepBox(m_transLayer, Box::Translation)) {
            m_animState = AnimState::OnShow;
            // The next tick comes after the wait interval and only switches to the fade.
            setInterval(m_waitInterval);
        }
        break;
    case AnimState::OnShow:
        setInterval(MotionInterval);
        m_animState = AnimState::FadingOut;
        break;
    case AnimState::FadingOut:
        // Only the word's opacity ends the fade, while both layers lose FadeStep per tick.
        if (m_wordLayer.masterAlpha() > 5) {
            m_wordLayer.setMasterAlpha(m_wordLayer.masterAlpha() - FadeStep);
            m_transLayer.setMasterAlpha(m_transLayer.masterAlpha() - FadeStep);
        } else {
            m_animKind = 1 + m_random(5);
            m_host.NextWord();
            m_host.renderBox(Box::Word, m_animKind);
            m_animState = AnimState::WordEntering;
            setInterval(MotionInterval);
        }
        break;
    }
}

bool WordAnimation::stepBox(BitmapLayer &layer, Box box)
{
    const QSize size = layer.bitmap().size();
    const QPoint target = boxTarget(box, m_screen, size);
    const int alfa = m_host.alfa();
    QRectF moveRect = layer.location();
    switch (m_animKind % 10) {
    case 1:
    case 2: {
        const qreal left = stepToward(moveRect.left(), target.x());
        moveRect.setLeft(left);
        // Setting the right edge after the left keeps the width at the bitmap's width.
        moveRect.setRight(left + size.width());
        break;
    }
    case 3:
    case 4: {
        const qreal top = stepToward(moveRect.top(), target.y());
        moveRect.setTop(top);
        moveRect.setBottom(top + size.height());
        break;
    }
    default:
        // The opacity may pass alfa by less than FadeStep; an opacity above 255 counts as opaque.
        if (alfa > layer.masterAlpha())
            layer.setMasterAlpha(layer.masterAlpha() + FadeStep);
        break;
    }
    // A fading box keeps its location, and setLocation then marks nothing.
    layer.setLocation(moveRect);
    return std::abs(target.x() - moveRect.left()) < MoveStep && std::abs(target.y() - moveRect.top()) < MoveStep
        && layer.masterAlpha() >= alfa;
}

void WordAnimation::restartWithNextPair()
{
    // An empty location hides the translation and marks the area it covered.
    m_transLayer.setLocation(QRectF(0, 0, 0, 0));
    m_animKind = 1 + m_random(5);
    m_host.NextWord();
    m_host.renderBox(Box::Word, m_animKind);
    m_animState = AnimState::WordEntering;
    setInterval(MotionInterval);
}

void WordAnimation::togglePause()
{
    m_enabled = !m_enabled;
    updateTicks(true);
}

void WordAnimation::stop()
{
    m_enabled = false;
    updateTicks(false);
}

void WordAnimation::setInterval(int milliseconds)
{
    // As with the window timer: a new interval restarts the period, the
    // current one changes nothing.
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    updateTicks(true);
}

void WordAnimation::updateTicks(bool restart)
{
    const bool run = m_enabled && m_interval > 0;
    // A restart starts the source even when it is already running, which restarts its period;
    // without one, the source starts only from stopped. Example: an interval of 3000 gives
    // 3,000,000 microseconds.
    if (run && (restart || !m_ticking)) {
        m_ticks.start(m_interval == MotionInterval ? MotionTickInterval
                                                   : std::chrono::microseconds(qint64(m_interval) * 1000));
    } else if (!run && m_ticking) {
        m_ticks.stop();
    }
    m_ticking = run;
}

} // namespace saver
