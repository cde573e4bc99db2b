#include "screensaver/display/TickSource.h"

namespace saver {

QtTickSource::QtTickSource(std::function<void()> onTick)
    : m_onTick(std::move(onTick))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { timeout(); });
}

void QtTickSource::start(std::chrono::microseconds interval)
{
    m_interval = std::max(interval, std::chrono::microseconds(1000));
    m_ticks = 0;
    m_active = true;
    m_clock.start();
    scheduleNext();
}

void QtTickSource::stop()
{
    m_active = false;
    m_timer.stop();
}

void QtTickSource::scheduleNext()
{
    const qint64 due = (m_ticks + 1) * m_interval.count();
    qint64 wait = due - m_clock.nsecsElapsed() / 1000;
    if (wait < -m_interval.count()) {
        // Far behind (a busy or suspended machine): start counting afresh
        // rather than firing a burst of late ticks.
        m_ticks = 0;
        m_clock.start();
        wait = m_interval.count();
    }
    m_timer.start(int(std::max<qint64>(0, (wait + 999) / 1000)));
}

void QtTickSource::timeout()
{
    if (!m_active)
        return;
    ++m_ticks;
    scheduleNext();
    // The handler may stop or restart the source; it has the last word.
    m_onTick();
}

} // namespace saver
