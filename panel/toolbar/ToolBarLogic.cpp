/*
 * Keeps three vectors indexed by button: the button data, the icon rects and the tool rects used
 * for hits. addButton appends to all three, so they stay the same length. Tool rects start as the
 * placeholder and are replaced at each layOut. mouseMove and press set the hover and pressed
 * indexes through track, release clears the pressed index, and frameColor reads both.
 */
#include "panel/toolbar/ToolBarLogic.h"

namespace panel {

void ToolBarLogic::addButton(quint32 id, const QString &toolTip)
{
    m_buttons.push_back({id, toolTip, true});
    m_iconRects.push_back(QRect());
    m_toolRects.push_back(PlaceholderRect);
}

const std::vector<QRect> &ToolBarLogic::layOut(int clientWidth)
{
    // With a 22x20 cell, dx = 3 and dy = 2, so the first icon is QRect(3, 2, 16, 16), centred in
    // its cell.
    const int dx = (m_cell.width() - IconSize.width()) / 2;
    const int dy = (m_cell.height() - IconSize.height()) / 2;
    int left = 0;
    int top = 0;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const QRect cell(left, top, m_cell.width(), m_cell.height());
        const QRect icon = cell.adjusted(dx, dy, -dx, -dy);
        m_iconRects[i] = icon;
        m_toolRects[i] = icon;
        left += m_cell.width();
        // The check runs after advancing, so a row's first cell is always placed. Width 44, cell
        // 22: after the first cell left = 22 and 22 + 22 = 44 is not past the edge; after the
        // second cell left = 44, so the row wraps.
        if (left + m_cell.width() > clientWidth) {
            left = 0;
            top += m_cell.height();
        }
    }
    return m_iconRects;
}

std::optional<quint32> ToolBarLogic::hitTest(QPoint point) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        // First match in button order, so overlapping placeholder rects all answer with the first
        // button's id.
        if (m_toolRects[i].contains(point))
            return m_buttons[i].id;
    }
    return std::nullopt;
}

std::optional<QString> ToolBarLogic::toolTipAt(QPoint point) const
{
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_toolRects[i].contains(point))
            return m_buttons[i].toolTip;
    }
    return std::nullopt;
}

ToolBarLogic::Cursor ToolBarLogic::track(QPoint point, int &index)
{
    // The hit gives an id, not an index; the loop then takes the last enabled button with that id
    // as the index.
    const std::optional<quint32> tool = hitTest(point);
    if (!tool) {
        index = -1;
        return Cursor::Arrow;
    }
    // With duplicate ids the last enabled one wins; a tool without an enabled
    // button leaves the index as it was.
    Cursor cursor = Cursor::Arrow;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].id == *tool && m_buttons[i].enabled) {
            index = int(i);
            cursor = Cursor::Hand;
        }
    }
    return cursor;
}

ToolBarLogic::Cursor ToolBarLogic::mouseMove(QPoint point)
{
    return track(point, m_hover);
}

ToolBarLogic::Cursor ToolBarLogic::press(QPoint point)
{
    return track(point, m_pressed);
}

// The release alone decides: a press that began elsewhere still sends the
// command of the button under the pointer.
ToolBarLogic::Release ToolBarLogic::release(QPoint point)
{
    Release result;
    if (const std::optional<quint32> tool = hitTest(point)) {
        for (const Button &button : m_buttons) {
            if (button.id == *tool && button.enabled) {
                result.commands.push_back(button.id);
                result.cursor = Cursor::Hand;
            }
        }
    }
    // Cleared whether or not the release hit anything, so a press never outlives its release.
    m_pressed = -1;
    return result;
}

std::optional<QColor> ToolBarLogic::frameColor(int index) const
{
    if (index != m_hover)
        return std::nullopt;
    // Checked only for the hovered index, so a pressed button the pointer has left gets no frame.
    return index == m_pressed ? QColor(255, 0, 0) : QColor(0, 0, 255);
}

} // namespace panel
