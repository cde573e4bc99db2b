#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// What the icon tool bar decides, apart from its widget: where each icon
// stands, which button the pointer is over or pressed on, which commands a
// release sends and which tooltip a point shows. A button's clickable and
// tooltip area is its icon rectangle as last painted; until the first paint it
// is a placeholder.
namespace panel {

class ToolBarLogic
{
public:
    enum class Cursor { Arrow, Hand };

    struct Button
    {
        quint32 id = 0;
        QString toolTip;
        bool enabled = true;
    };

    static constexpr QSize IconSize{16, 16};
    static inline const QRect PlaceholderRect{QPoint(10, 10), QPoint(29, 29)};   // (10, 10)-(30, 30)

    void setCellSize(QSize size) { m_cell = size; }
    QSize cellSize() const { return m_cell; }
    void addButton(quint32 id, const QString &toolTip);
    const std::vector<Button> &buttons() const { return m_buttons; }

    // The icon rectangles of a paint of a control so wide, cell after cell,
    // wrapping to the next row when a cell would pass the right edge (the first
    // cell of a row always stays). They become the tool rectangles.
    const std::vector<QRect> &layOut(int clientWidth);
    const std::vector<QRect> &toolRects() const { return m_toolRects; }

    // The tool whose rectangle holds the point (the first one, where they overlap).
    std::optional<quint32> hitTest(QPoint point) const;
    std::optional<QString> toolTipAt(QPoint point) const;

    Cursor mouseMove(QPoint point);
    Cursor press(QPoint point);
    struct Release
    {
        std::vector<quint32> commands;
        Cursor cursor = Cursor::Arrow;
    };
    Release release(QPoint point);

    int hover() const { return m_hover; }
    int pressed() const { return m_pressed; }

    // The frame around a button's icon: red while hovered and pressed, blue
    // while hovered only.
    std::optional<QColor> frameColor(int index) const;

private:
    Cursor track(QPoint point, int &index);

    std::vector<Button> m_buttons;
    std::vector<QRect> m_iconRects;
    std::vector<QRect> m_toolRects;
    QSize m_cell{20, 20};
    int m_hover = -1;
    int m_pressed = -1;
};

} // namespace panel
