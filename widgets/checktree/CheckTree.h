#pragma once

#include <QColor>
#include <QTreeWidget>

// A tree with a three-state check picture in front of every item, where the
// item's icon would stand: unchecked, checked, or partly checked. The state is
// Qt's check state of the item's column 0. An item with children shows what
// they give (checked when all are, unchecked when none is, partly checked
// otherwise), and a state other than partly checked set on an item is set on
// its whole subtree: Qt's auto-tristate items do both. Which input toggles is
// each user's own rule; the tree says where the picture stands, and Qt's own
// toggle (a release on the style's check box, Space pressed) is switched off.
namespace widgets {

struct CheckColours
{
    QColor outline;
    QColor partlyCheckedTick;
    QColor checkedTick;
};

class CheckTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CheckTree(const CheckColours &colours, QWidget *parent = nullptr);

    // Unchecked for an item that was never given a state.
    static Qt::CheckState checkState(const QTreeWidgetItem *item);
    // Works on items in no tree as well, so that a tree can be built apart.
    static void setCheckState(QTreeWidgetItem *item, Qt::CheckState state);
    // The user's toggle: a checked item becomes unchecked, any other checked.
    static Qt::CheckState toggled(Qt::CheckState state);

    // Where the item's check picture is drawn, in viewport coordinates.
    QRect checkPictureRect(const QTreeWidgetItem *item) const;
    // The item whose check picture is at the point, if any.
    QTreeWidgetItem *checkPictureAt(const QPoint &point) const;

private:
    class PictureDelegate;
    PictureDelegate *m_delegate;
};

} // namespace widgets
