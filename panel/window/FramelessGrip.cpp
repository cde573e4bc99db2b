#include "panel/window/FramelessGrip.h"

#include "panel/window/WindowOrigin.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace panel {

FramelessGrip::FramelessGrip(QWidget *window)
    : m_window(window)
{
    m_window->setMouseTracking(true);
}

Qt::Edges FramelessGrip::edgesAt(const QPoint &point, const QSize &size)
{
    Qt::Edges edges;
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

QRect FramelessGrip::resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &maximum)
{
    // right() and bottom() are the last pixels inside, so a span of n pixels
    // lies between an edge and the one n - 1 further on.
    QRect r = start;
    if (edges & Qt::LeftEdge)
        r.setLeft(qBound(r.right() - maximum.width() + 1, r.left() + delta.x(), r.right() - MinimumSide));
    if (edges & Qt::RightEdge)
        r.setRight(qBound(r.left() + MinimumSide, r.right() + delta.x(), r.left() + maximum.width() - 1));
    if (edges & Qt::TopEdge)
        r.setTop(qBound(r.bottom() - maximum.height() + 1, r.top() + delta.y(), r.bottom() - MinimumSide));
    if (edges & Qt::BottomEdge)
        r.setBottom(qBound(r.top() + MinimumSide, r.bottom() + delta.y(), r.top() + maximum.height() - 1));
    return r;
}

void FramelessGrip::press(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton || m_window->isMaximized())
        return;
    const QPoint point = event.position().toPoint();
    const Qt::Edges edges = edgesAt(point, m_window->size());
    QWindow *window = m_window->windowHandle();
    // The window manager takes the move or the resize from the pointer's
    // place as Qt works it out from the window's place.
    syncOrigin(*m_window);
    if (edges) {
        if (window && window->startSystemResize(edges))
            return;
        m_resizeEdges = edges;
        m_resizeFrom = event.globalPosition().toPoint();
        m_resizeStart = m_window->geometry();
        return;
    }
    if (window && window->startSystemMove())
        return;
    m_dragging = true;
    m_dragFrom = point;
}

void FramelessGrip::move(const QMouseEvent &event)
{
    const QPoint point = event.position().toPoint();
    if (m_dragging) {
        m_window->move(m_window->pos() + (point - m_dragFrom));
        return;
    }
    if (m_resizeEdges) {
        m_window->setGeometry(resized(m_resizeStart, m_resizeEdges, event.globalPosition().toPoint() - m_resizeFrom,
                                      m_window->maximumSize()));
        return;
    }
    const Qt::Edges edges = m_window->isMaximized() ? Qt::Edges() : edgesAt(point, m_window->size());
    if (edges)
        m_window->setCursor(cursorFor(edges));
    else
        m_window->unsetCursor();
}

void FramelessGrip::release(const QMouseEvent &event)
{
    if (event.button() != Qt::LeftButton)
        return;
    m_dragging = false;
    m_resizeEdges = {};
}

} // namespace panel
