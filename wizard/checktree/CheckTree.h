#pragma once

#include <QIcon>
#include <QTreeWidget>

// A tree with a three-state check picture in front of every item: unchecked,
// checked, or partly checked (some items below it checked, some not). Ticking
// an item ticks its whole subtree, and every item above it shows what its
// children give. The picture is the item's icon, so a click on it toggles and a
// click on the label only selects. Item data below CheckStateRole stays free
// for the tree's user.
class CTreeCtrlWith3StateCB : public QTreeWidget
{
public:
    enum State { Unchecked = 0, Checked = 1, PartlyChecked = 2 };
    // How a change spreads: 0 down and up, 1 down only, 2 up only.
    enum Mode { DownAndUp = 0, DownOnly = 1, UpOnly = 2 };

    static constexpr int CheckStateRole = Qt::UserRole + 0x3b0;

    explicit CTreeCtrlWith3StateCB(QWidget *parent = nullptr);

    // Adds an item as the last child of parent (a top-level item when there is
    // none). Every item above it is recomputed at once, so a parent never shows
    // a state its children no longer give.
    QTreeWidgetItem *insertItem(const QString &label, QTreeWidgetItem *parent, State state = Unchecked);

    void SetItemCheckState(QTreeWidgetItem *item, int state, int mode = DownAndUp);
    int GetItemCheckState(const QTreeWidgetItem *item) const;
    void SetItemCheck(QTreeWidgetItem *item, bool checked);

    // The user's toggle: a checked item becomes unchecked, any other checked,
    // with its subtree and its ancestors.
    void toggleItem(QTreeWidgetItem *item);

    // Where an item's check picture is drawn, in viewport coordinates.
    QRect checkPictureRect(const QTreeWidgetItem *item) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void setState(QTreeWidgetItem *item, int state);
    void updateAncestors(QTreeWidgetItem *item);
    int stateFromChildren(const QTreeWidgetItem *item) const;

    QIcon m_pictures[3];
    // The item selected when Space went down: the tree's own handling of the
    // press may select one where none was.
    QTreeWidgetItem *m_spaceItem = nullptr;
};
