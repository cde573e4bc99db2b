#include "wizard/checktree/CheckTree.h"

#include "widgets/checkpicture/CheckPicture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

namespace {

const QColor Outline(134, 134, 134);
const QColor CheckedTick(0, 0, 0);
const QColor PartialTick(192, 192, 192);

// The same picture whether the item is selected or not: a selected item's
// icon would otherwise be drawn tinted with the selection colour.
QIcon checkIcon(std::optional<QColor> tick)
{
    const QPixmap picture = widgets::checkPicture(Outline, tick);
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
        icon.addPixmap(picture, mode);
    return icon;
}

} // namespace

CTreeCtrlWith3StateCB::CTreeCtrlWith3StateCB(QWidget *parent)
    : QTreeWidget(parent)
{
    m_pictures[Unchecked] = checkIcon(std::nullopt);
    m_pictures[Checked] = checkIcon(CheckedTick);
    m_pictures[PartlyChecked] = checkIcon(PartialTick);
    setIconSize(QSize(widgets::CheckPictureSize, widgets::CheckPictureSize));
    setHeaderHidden(true);
    setColumnCount(1);
}

QTreeWidgetItem *CTreeCtrlWith3StateCB::insertItem(const QString &label, QTreeWidgetItem *parent, State state)
{
    auto *item = new QTreeWidgetItem(QStringList{label});
    setState(item, state);
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    updateAncestors(item);
    return item;
}

void CTreeCtrlWith3StateCB::SetItemCheckState(QTreeWidgetItem *item, int state, int mode)
{
    if (!item || state < Unchecked || state > PartlyChecked)
        return;
    setState(item, state);
    if (mode != UpOnly) {
        for (int i = 0; i < item->childCount(); ++i)
            SetItemCheckState(item->child(i), state, DownOnly);
    }
    if (mode != DownOnly)
        updateAncestors(item);
}

int CTreeCtrlWith3StateCB::GetItemCheckState(const QTreeWidgetItem *item) const
{
    return item ? item->data(0, CheckStateRole).toInt() : Unchecked;
}

void CTreeCtrlWith3StateCB::SetItemCheck(QTreeWidgetItem *item, bool checked)
{
    SetItemCheckState(item, checked ? Checked : Unchecked, DownAndUp);
}

void CTreeCtrlWith3StateCB::toggleItem(QTreeWidgetItem *item)
{
    if (item)
        SetItemCheckState(item, GetItemCheckState(item) == Checked ? Unchecked : Checked, DownAndUp);
}

void CTreeCtrlWith3StateCB::setState(QTreeWidgetItem *item, int state)
{
    item->setData(0, CheckStateRole, state);
    item->setIcon(0, m_pictures[state]);
}

// Each ancestor from its children as they stand now: checked when all are,
// unchecked when none is, partly checked otherwise.
void CTreeCtrlWith3StateCB::updateAncestors(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
        setState(parent, stateFromChildren(parent));
}

int CTreeCtrlWith3StateCB::stateFromChildren(const QTreeWidgetItem *item) const
{
    bool checked = false;
    bool unchecked = false;
    for (int i = 0; i < item->childCount(); ++i) {
        switch (GetItemCheckState(item->child(i))) {
        case PartlyChecked: return PartlyChecked;
        case Checked: checked = true; break;
        default: unchecked = true; break;
        }
        if (checked && unchecked)
            return PartlyChecked;
    }
    if (item->childCount() == 0)
        return GetItemCheckState(item);
    return checked ? Checked : Unchecked;
}

QRect CTreeCtrlWith3StateCB::checkPictureRect(const QTreeWidgetItem *item) const
{
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.icon = item->icon(0);
    option.text = item->text(0);
    option.index = index;
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

void CTreeCtrlWith3StateCB::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        QTreeWidgetItem *item = itemAt(point);
        if (item && checkPictureRect(item).contains(point))
            toggleItem(item);
    }
    QTreeWidget::mousePressEvent(event);
}

void CTreeCtrlWith3StateCB::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        m_spaceItem = selected.isEmpty() ? nullptr : selected.first();
    }
    QTreeWidget::keyPressEvent(event);
}

void CTreeCtrlWith3StateCB::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        const QList<QTreeWidgetItem *> selected = selectedItems();
        if (m_spaceItem && selected.contains(m_spaceItem))
            toggleItem(m_spaceItem);
        m_spaceItem = nullptr;
    }
    QTreeWidget::keyReleaseEvent(event);
}
