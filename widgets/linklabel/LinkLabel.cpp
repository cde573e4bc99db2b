/*
 * Turns a plain-text label into a hyperlink that reacts to the pointer, the mouse and the
 * keyboard. Enter and leave events track hovering. Press and release track a left press that must
 * end inside the label. Space, Return and Enter go straight to activate. activate marks the link
 * visited, opens a non-empty target through the desktop and emits clicked. After each change,
 * updateLook redraws the underline and colour from the hover, focus and visited flags.
 */
#include "widgets/linklabel/LinkLabel.h"

#include "platform/Launch.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QColor LinkColor(0, 0, 238);
const QColor VisitedColor(85, 26, 139);

} // namespace

LinkLabel::LinkLabel(const QString &text, QWidget *parent)
    : PlainLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    updateLook();
}

void LinkLabel::setTarget(const QString &target)
{
    m_target = target;
    // The tooltip goes through plainToolTip, so a target that looks like HTML is shown as written.
    setToolTip(widgets::plainToolTip(target));
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    updateLook();
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    m_hovered = false;
    // Leaving drops the press, so a drag out and back in before the release does not fire.
    m_pressed = false;
    updateLook();
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QLabel::mousePressEvent(event);
}

// Like a button: the link fires when the press is released over it.
void LinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool fire = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the base handler and activate run, so one press can fire at most once.
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (fire)
        activate();
}

void LinkLabel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::activate()
{
    m_visited = true;
    updateLook();
    if (!m_target.isEmpty())
        platform::openWithDesktop(m_target);
    Q_EMIT clicked();
}

void LinkLabel::updateLook()
{
    QFont f = font();
    f.setUnderline(m_hovered || hasFocus());
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, m_visited ? VisitedColor : LinkColor);
    setPalette(p);
}
