/*
 * Turns the window's mouse events into moves and resizes of a frameless window through a small
 * state machine. press records the edges under the pointer, the press point and the starting
 * rectangle. move waits for the drag distance, then begin either hands the gesture to the window
 * manager or starts following the pointer. Each step is computed from the press, not from the last
 * event, so rounding never adds up. While idle, move only sets the resize cursor for the edge
 * under the pointer.
 */
#include "panel/window/FramelessGrip.h"

#include "panel/window/WindowOrigin.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

namespace panel {

FramelessGrip::FramelessGrip(QWidget *window, HandOver handOver)
    : m_window(window)
    , m_handOver(std::move(handOver))
{
    // Without tracking, move events arrive only while a button is held, so the hover cursor over
    // the edges would never change.
    m_window->setMouseTracking(true);
}

Qt::Edges FramelessGrip::edgesAt(const QPoint &point, const QSize &size)
{
    Qt::Edges edges;
    // The tests are independent, so a point near a corner yields two edges: for a 200x40 window,
    // (197, 2) gives RightEdge and TopEdge.
    if (point.x() < ResizeMargin)
        edges |= Qt::LeftEdge;
    if (point.x() >= size.width() - ResizeMargin)
        edges |= Qt::RightEdge;
    if (point.y() < ResizeMargin)
        edges |= Qt::TopEdge;
    if (point.y() >= size.height() - ResizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape FramelessGrip::cursorFor(Qt::Edges edges)
{
    const auto has = [edges](Qt::Edges both) { return (edges & both) == both; };
    // A pair counts only when both edges are set, and corners are tested before single edges so
    // that they get the diagonal cursor.
    if (has(Qt::LeftEdge | Qt::TopEdge) || has(Qt::RightEdge | Qt::BottomEdge))
        return Qt::SizeFDiagCursor;
    if (has(Qt::RightEdge | Qt::TopEdge) || has(Qt::LeftEdge | Qt::BottomEdge))
        return Qt::SizeBDiagCursor;
    if (edges & (Qt::LeftEdge | Qt::RightEdge))
        return Qt::SizeHorCursor;
    if (edges & (Qt::TopEdge | Qt::BottomEdge))
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

QRect FramelessGrip::resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum,
                             const QSize &maximum)
{
    // right() and bottom() are the last pixels inside, so a span of n pixels
    // lies between an edge and the one n - 1 further on.
    const int minWidth = qMax(1, minimum.width());
    // The minimums are at least 1, so the width and height never reach zero. Example: left 100,
    // right 299, minimum width 50, and delta.x +180 on the left edge clamp the new left to 299 -
    // 50 + 1 = 250, a width of 50.
    const int minHeight = qMax(1, minimum.height());
    QRect r = start;
    if (edges & Qt::LeftEdge)
        r.setLeft(qBound(r.right() - maximum.width() + 1, r.left() + delta.x(), r.right() - minWidth + 1));
    if (edges & Qt::RightEdge)
        r.setRight(qBound(r.left() + minWidth - 1, r.right() + delta.x(), r.left() + maximum.width() - 1));
    if (edges & Qt::TopEdge)
        r.setTop(qBound(r.bottom() - maximum.height() + 1, r.top() + delta.y(), r.bottom() - minHeight + 1));
    if (edges & Qt::BottomEdge)
        r.setBottom(qBound(r.top() + minHeight - 1, r.bottom() + delta.y(), r.top() + maximum.height() - 1));
    return r;
}

void FramelessGrip::press(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || m_window->isMaximized())
        return;
    // A move or a resize of the grip's own starts from the window's real place.
    syncOrigin(*m_window);
    m_state = State::Pressed;
    m_edges = edgesAt(event.position().toPoint(), m_window->size());
    m_pressGlobal = event.globalPosition().toPoint();
    m_start = m_window->geometry();
}

void FramelessGrip::begin(const QPoint &delta)
{
    // Once the window manager takes the gesture, the grip only waits for the release.
    if (m_handOver && m_handOver(*m_window, m_pressGlobal, m_edges)) {
        m_state = State::WindowManager;
        return;
    }
    // The way gone so far first, so that the grabbed spot or edge stays under
    // the pointer.
    if (m_edges) {
        m_window->setGeometry(resized(m_start, m_edges, delta, m_window->minimumSize(), m_window->maximumSize()));
        m_state = State::Resizing;
    } else {
        m_window->move(m_start.topLeft() + delta);
        m_state = State::Moving;
    }
}

void FramelessGrip::move(const QMouseEvent &event)
{
    const QPoint delta = event.globalPosition().toPoint() - m_pressGlobal;
    // This check comes before the switch so that a lost release never leaves the window stuck to
    // the pointer.
    if (m_state != State::Idle && !(event.buttons() & Qt::LeftButton))
        m_state = State::Idle;   // the release went elsewhere
    switch (m_state) {
    case State::Pressed:
        // The distance is the Manhattan length: with a drag distance of 10, a pointer 6 right and
        // 5 down (11) begins the drag.
        if (delta.manhattanLength() >= QGuiApplication::styleHints()->startDragDistance())
            begin(delta);
        return;
    case State::Moving:
        m_window->move(m_start.topLeft() + delta);
        return;
    case State::Resizing:
        m_window->setGeometry(resized(m_start, m_edges, delta, m_window->minimumSize(), m_window->maximumSize()));
        return;
    case State::WindowManager:
        return;
    case State::Idle:
        break;
    }
    const Qt::Edges edges =
        m_window->isMaximized() ? Qt::Edges() : edgesAt(event.position().toPoint(), m_window->size());
    if (edges)
        m_window->setCursor(cursorFor(edges));
    else
        m_window->unsetCursor();
}

void FramelessGrip::release(const QMouseEvent &event)
{
    // A right or middle release leaves a left-button drag running.
    if (event.button() == Qt::LeftButton)
        m_state = State::Idle;
}

} // namespace panel
