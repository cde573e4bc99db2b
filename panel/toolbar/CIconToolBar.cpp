/*
 * Draws a strip of icon buttons and leaves every decision to its ToolBarLogic member. The logic
 * lays out the rectangles at each paint, tracks the hover and press indexes from mouse events,
 * picks each frame colour and returns the ids that a release sends; the widget emits those ids as
 * command signals. AddButton keeps m_icons parallel to the logic's buttons, so index i of the
 * laid-out rects is icon i. Hit areas come from the last paint, so hits before any paint use the
 * logic's placeholder. Each mouse handler calls update() after changing the logic's state, so the
 * frames follow the pointer.
 */
#include "panel/toolbar/CIconToolBar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

CIconToolBar::CIconToolBar(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, moves with no button held would never reach mouseMoveEvent, and the hover
    // frame would not follow the pointer.
    setMouseTracking(true);
    // paintEvent fills the whole rect with m_background, so Qt need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CIconToolBar::SetCellSize(int width, int height)
{
    m_logic.setCellSize({width, height});
    update();
}

void CIconToolBar::SetBkColor(const QColor &color)
{
    m_background = color;
    update();
}

void CIconToolBar::AddButton(const QIcon &icon, quint32 id, const QString &toolTip)
{
    m_logic.addButton(id, toolTip);
    m_icons.push_back(icon);
    update();
}

void CIconToolBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // layOut also copies these rects into the logic's tool rects, so hits and tooltips match what
    // this paint draws.
    const std::vector<QRect> &rects = m_logic.layOut(width());
    for (size_t i = 0; i < rects.size(); ++i) {
        if (const std::optional<QColor> frame = m_logic.frameColor(int(i))) {
            painter.setPen(*frame);
            painter.setBrush(Qt::NoBrush);
            // The icon grows by two pixels left and up and one right and down; the smaller growth
            // on those sides allows for QPainter drawing a QRect outline one pixel past right()
            // and bottom().
            painter.drawRect(rects[i].adjusted(-2, -2, 1, 1));
        }
        m_icons[i].paint(&painter, rects[i]);
    }
}

bool CIconToolBar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Only the presence of a tip decides between showing and hiding; the loop below finds the
        // rect to hand Qt.
        const std::optional<QString> tip = m_logic.toolTipAt(help->pos());
        if (tip) {
            QRect area;
            for (size_t i = 0; i < m_logic.buttons().size(); ++i) {
                if (m_logic.toolRects()[i].contains(help->pos()))
                    area = m_logic.toolRects()[i];
            }
            // Passing the button's rect lets Qt hide the tip once the pointer leaves that button.
            QToolTip::showText(help->globalPos(), *tip, this, area);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        // true in both branches, so QWidget's own tooltip handling never runs for this widget.
        return true;
    }
    return QWidget::event(event);
}

void CIconToolBar::setCursorShape(panel::ToolBarLogic::Cursor cursor)
{
    setCursor(cursor == panel::ToolBarLogic::Cursor::Hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CIconToolBar::mouseMoveEvent(QMouseEvent *event)
{
    setCursorShape(m_logic.mouseMove(event->position().toPoint()));
    update();
    event->accept();
}

void CIconToolBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Only the left button sets the pressed index; other buttons leave the hover and pressed
        // state as they were.
        setCursorShape(m_logic.press(event->position().toPoint()));
        update();
    }
    // Accepted whatever the button, so that no click reaches the panel below.
    event->accept();
}

void CIconToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const panel::ToolBarLogic::Release release = m_logic.release(event->position().toPoint());
        // Ids go out in button order, one per matching enabled button, so duplicate ids emit more
        // than once.
        for (quint32 id : release.commands)
            Q_EMIT command(id);
        // Falls back to the arrow when nothing was sent.
        if (!release.commands.empty())
            setCursorShape(release.cursor);
        else
            setCursorShape(panel::ToolBarLogic::Cursor::Arrow);
        update();
    }
    event->accept();
}

// A right click on the tool bar opens no menu.
void CIconToolBar::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
}
