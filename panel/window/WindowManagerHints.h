#pragma once

#include <QAbstractNativeEventFilter>
#include <Qt>

#include <functional>

class QPoint;
class QWidget;

// What the panel tells the window manager and learns from the X server
// beyond what Qt does. Off the X11 platform (the tests' offscreen one) each is
// a no-op or answers as if no window manager were running.
namespace panel {

// No task-bar button and no place in a pager: the states set on the window
// before it is mapped (a window manager reads them then; Qt keeps the states
// it finds when it adds its own).
void markNotInTaskBar(QWidget &window);

// Hands a move (no edges) or a resize by those edges to the window manager,
// as from the press at that place, while the left button is still down at the
// X server; false where no window manager takes it or the button is up.
bool windowManagerMoveResize(QWidget &window, const QPoint &pressGlobal, Qt::Edges edges);

// Calls back once the window's X window has been destroyed by someone else
// (xdotool windowclose, XDestroyWindow): Qt goes on without a window then.
class DestroyedWindowWatch : public QAbstractNativeEventFilter
{
public:
    DestroyedWindowWatch(const QWidget &window, std::function<void()> onDestroyed);
    ~DestroyedWindowWatch() override;
    DestroyedWindowWatch(const DestroyedWindowWatch &) = delete;
    DestroyedWindowWatch &operator=(const DestroyedWindowWatch &) = delete;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    const QWidget &m_window;
    std::function<void()> m_onDestroyed;
};

} // namespace panel
