#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMouseEvent;
class QWidget;

namespace panel {

// Moves a window without a frame by its surface and resizes it by its edges,
// with the left button; a maximised window stays as it is. Where the window
// manager offers to take the move or the resize, it does; elsewhere the grip
// follows the pointer itself.
class FramelessGrip
{
public:
    static constexpr int ResizeMargin = 4;   // pixels within each edge
    static constexpr int MinimumSide = 40;   // between opposite edges

    explicit FramelessGrip(QWidget *window);

    // The window's left-button presses, its moves and its releases; a move
    // over an edge also shows its resize cursor.
    void press(const QMouseEvent &event);
    void move(const QMouseEvent &event);
    void release(const QMouseEvent &event);

    // The edges a point of a window of that size lies on.
    static Qt::Edges edgesAt(const QPoint &point, const QSize &size);
    // The resize cursor of those edges; the arrow for none.
    static Qt::CursorShape cursorFor(Qt::Edges edges);
    // The rectangle with those edges moved by delta, the opposite ones fixed:
    // no narrower or lower than MinimumSide, no larger than maximum.
    static QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &maximum);

private:
    QWidget *m_window;
    bool m_dragging = false;
    QPoint m_dragFrom;   // where the surface was taken, in the window
    Qt::Edges m_resizeEdges;
    QPoint m_resizeFrom;   // global
    QRect m_resizeStart;
};

} // namespace panel
