#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

// The animation's clock. The boxes were tuned to a 1 ms motion timer that in
// practice ticked at the Windows system timer's rate of 64 a second; that rate
// is kept so that boxes fly at their intended speed.
namespace saver {

inline constexpr std::chrono::microseconds MotionTickInterval{15625};

class TickSource
{
public:
    virtual ~TickSource() = default;
    // Ticks every interval from now on; called while running, it restarts the period.
    virtual void start(std::chrono::microseconds interval) = 0;
    virtual void stop() = 0;
};

// A TickSource on the Qt event loop. Intervals that are no whole number of
// milliseconds are kept on average: each tick is aimed at its due time.
class QtTickSource final : public TickSource
{
public:
    explicit QtTickSource(std::function<void()> onTick);

    void start(std::chrono::microseconds interval) override;
    void stop() override;

private:
    void timeout();
    void scheduleNext();

    std::function<void()> m_onTick;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::chrono::microseconds m_interval{0};
    qint64 m_ticks = 0;
    bool m_active = false;
};

} // namespace saver
