#include "widgets/firstpaint/AfterFirstPaint.h"

#include <QEvent>
#include <QWidget>

namespace widgets {

namespace {

// Sees the paint event before the widget draws; the step it posts runs after
// the whole paint, flush included, has been handled.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget *widget, std::function<void()> step)
        : QObject(widget)
        , m_widget(widget)
        , m_step(std::move(step))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            m_widget->removeEventFilter(this);
            QMetaObject::invokeMethod(m_widget, std::move(m_step), Qt::QueuedConnection);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_step;
};

} // namespace

void afterFirstPaint(QWidget *widget, std::function<void()> step)
{
    new FirstPaintWatch(widget, std::move(step));
}

} // namespace widgets
