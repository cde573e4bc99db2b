/*
 * Fits widgets::CheckTree to the wizard's numbered states and its toggling rules. qtState maps the
 * wizard's 0, 1 and 2 to Qt check states, and GetItemCheckState maps them back. Setting, inserting
 * and toggling all go through the base tree's setCheckState. A mouse press toggles only over an
 * item's check picture. Space toggles on release, and only if the item selected at the press is
 * still selected.
 */
#include "wizard/checktree/CheckTree.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

Qt::CheckState qtState(int state)
{
    // Any value other than Checked or PartlyChecked maps to Unchecked.
    return state == CTreeCtrlWith3StateCB::Checked ? Qt::Checked
        : state == CTreeCtrlWith3StateCB::PartlyChecked ? Qt::PartiallyChecked
                                                        : Qt::Unchecked;
}

} // namespace

CTreeCtrlWith3StateCB::CTreeCtrlWith3StateCB(QWidget *parent)
    : CheckTree({QColor(134, 134, 134), QColor(192, 192, 192), QColor(0, 0, 0)}, parent)
{
}

QTreeWidgetItem *CTreeCtrlWith3StateCB::insertItem(const QString &label, QTreeWidgetItem *parent, State state)
{
    auto *item = new QTreeWidgetItem(QStringList{label});
    setCheckState(item, qtState(state));
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    return item;
}

void CTreeCtrlWith3StateCB::SetItemCheckState(QTreeWidgetItem *item, int state)
{
    // A null item or a value outside 0 to 2 is ignored.
    if (item && state >= Unchecked && state <= PartlyChecked)
        setCheckState(item, qtState(state));
}

int CTreeCtrlWith3StateCB::GetItemCheckState(const QTreeWidgetItem *item) const
{
    // A null item reads as Unchecked.
    if (!item)
        return Unchecked;
    switch (checkState(item)) {
    case Qt::Checked: return Checked;
    case Qt::PartiallyChecked: return PartlyChecked;
    default: return Unchecked;
    }
}

void CTreeCtrlWith3StateCB::SetItemCheck(QTreeWidgetItem *item, bool checked)
{
    SetItemCheckState(item, checked ? Checked : Unchecked);
}

void CTreeCtrlWith3StateCB::toggleItem(QTreeWidgetItem *item)
{
    if (item)
        setCheckState(item, toggled(checkState(item)));
}

void CTreeCtrlWith3StateCB::mousePressEvent(QMouseEvent *event)
{
    // The toggle comes before the base handler, which then selects as usual. toggleItem does
    // nothing for a null item.
    if (event->button() == Qt::LeftButton)
        toggleItem(checkPictureAt(event->position().toPoint()));
    CheckTree::mousePressEvent(event);
}

void CTreeCtrlWith3StateCB::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeats are skipped, so holding Space records one item and toggles it once.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        // Taken before the base handler runs, because that handler may change the selection.
        m_spaceItem = selected.isEmpty() ? nullptr : selected.first();
    }
    CheckTree::keyPressEvent(event);
}

void CTreeCtrlWith3StateCB::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        // Toggles only when that item is still selected at the release. If nothing was selected at
        // the press, nothing toggles.
        if (m_spaceItem && selected.contains(m_spaceItem))
            toggleItem(m_spaceItem);
        m_spaceItem = nullptr;
    }
    CheckTree::keyReleaseEvent(event);
}
