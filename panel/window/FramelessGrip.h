#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

class QMouseEvent;
class QWidget;

namespace panel {

// Moves a window without a frame by its surface and resizes it by its edges,
// with the left button; a maximised window stays as it is. A press is not yet
// a drag: only once the pointer has gone the platform's drag distance with the
// button still held does the move or the resize begin, so a click, a tap and a
// double-click stay clicks. Where the window manager offers to take the move
// or the resize, it does; elsewhere the grip follows the pointer itself.
class FramelessGrip
{
public:
    static constexpr int ResizeMargin = 4;   // pixels within each edge

    // Hands the move (no edges) or the resize, as from the press at that
    // place, to the window manager; false where it takes none.
    using HandOver = std::function<bool(QWidget &window, const QPoint &pressGlobal, Qt::Edges edges)>;
    explicit FramelessGrip(QWidget *window, HandOver handOver = {});

    // The window's left-button presses, its moves and its releases; a move
    // over an edge also shows its resize cursor.
    void press(const QMouseEvent &event);
    void move(const QMouseEvent &event);
    void release(const QMouseEvent &event);

    // The edges a point of a window of that size lies on.
    static Qt::Edges edgesAt(const QPoint &point, const QSize &size);
    // The resize cursor of those edges; the arrow for none.
    static Qt::CursorShape cursorFor(Qt::Edges edges);
    // The rectangle with those edges moved by delta, the opposite ones fixed,
    // its size within minimum and maximum.
    static QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &minimum,
                         const QSize &maximum);

private:
    enum class State { Idle, Pressed, Moving, Resizing, WindowManager };
    void begin(const QPoint &delta);

    QWidget *m_window;
    HandOver m_handOver;
    State m_state = State::Idle;
    Qt::Edges m_edges;      // taken at the press; none for the surface
    QPoint m_pressGlobal;   // where the button went down
    QRect m_start;          // the window's rectangle then
};

} // namespace panel
