#pragma once

#include "widgets/checktree/CheckTree.h"

// The vocabulary page's tree, in the wizard's colours: a left-button press on
// an item's check picture, or the release of Space, toggles the item with its
// subtree (then the press or key does what it does in any tree); a press on
// the label only selects. Ancestors follow their children at once, also when
// an item is inserted. All item data roles stay free for the tree's user.
class CTreeCtrlWith3StateCB : public widgets::CheckTree
{
public:
    // The wizard's numbering of the states.
    enum State { Unchecked = 0, Checked = 1, PartlyChecked = 2 };

    explicit CTreeCtrlWith3StateCB(QWidget *parent = nullptr);

    // Adds an item as the last child of parent (a top-level item when there is
    // none).
    QTreeWidgetItem *insertItem(const QString &label, QTreeWidgetItem *parent, State state = Unchecked);

    // Sets the item's state, and its whole subtree's unless it is partly
    // checked; every item above it shows what its children give.
    void SetItemCheckState(QTreeWidgetItem *item, int state);
    int GetItemCheckState(const QTreeWidgetItem *item) const;
    void SetItemCheck(QTreeWidgetItem *item, bool checked);

    // The user's toggle: a checked item becomes unchecked, any other checked.
    void toggleItem(QTreeWidgetItem *item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // The item selected when Space went down: the tree's own handling of the
    // press may select one where none was.
    QTreeWidgetItem *m_spaceItem = nullptr;
};
