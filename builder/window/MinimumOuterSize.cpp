/*
 * An event filter object, parented to the window and so deleted with it, sets the window's minimum
 * inner size from the wanted outer minimum. It does this on creation and again on every show,
 * move, resize and window-state change, since the frame's size can change with any of them.
 * keepMinimumOuterSize only creates it.
 */
#include "builder/window/MinimumOuterSize.h"

#include <QEvent>
#include <QWidget>

namespace builder {

namespace {

class MinimumOuterSize : public QObject
{
public:
    MinimumOuterSize(QWidget *window, QSize minimum)
        : QObject(window)
        , m_window(window)
        , m_minimum(minimum)
    {
        window->installEventFilter(this);
        update();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            update();
            break;
        default:
            break;
        }
        // The event is never consumed: the window still gets it.
        return QObject::eventFilter(watched, event);
    }

private:
    void update()
    {
        // The frame is the outer size less the inner one. For example, a minimum of 760×530 and a
        // frame of 2×30 give an inner minimum of 758×500; expandedTo keeps a frame larger than the
        // minimum from giving a negative size.
        const QSize frame = m_window->frameGeometry().size() - m_window->size();
        const QSize inner = (m_minimum - frame).expandedTo(QSize(0, 0));
        // The minimum is set only when it differs, since setting it can resize the window and
        // bring a Resize back into this filter; the check ends that loop.
        if (m_window->minimumSize() != inner)
            m_window->setMinimumSize(inner);
    }

    QWidget *m_window;
    QSize m_minimum;
};

} // namespace

void keepMinimumOuterSize(QWidget *window, QSize minimum)
{
    new MinimumOuterSize(window, minimum);
}

} // namespace builder
