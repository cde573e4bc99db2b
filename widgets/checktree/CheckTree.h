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
// Items deep enough to run past the right edge are reached with a horizontal
// scroll bar: the column is as wide as its widest shown item.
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
    ~CheckTree() override;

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

    // Brings the item's row into view and, across, its picture and as much
    // of its name as fits; a view scrolled across stays where it is while the
    // item is already in view (Qt scrolls a column wider than the view back to
    // its start, so the arrow keys would lose every deep item).
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The column as wide as the widest shown item, at least the view's width;
    // once per turn of the event loop however many items changed.
    void fitColumnLater();
    void fitColumn();

    bool m_fitPending = false;
    class PictureDelegate;
    PictureDelegate *m_delegate;
};

} // namespace widgets
