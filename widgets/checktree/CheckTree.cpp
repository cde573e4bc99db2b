#include "widgets/checktree/CheckTree.h"

#include "widgets/checktree/CheckPicture.h"

#include <QIcon>
#include <QStyledItemDelegate>

#include <array>

namespace widgets {

namespace {

// The same picture whether the item is selected or not: a selected item's
// icon would otherwise be drawn tinted with the selection colour.
QIcon pictureIcon(const QColor &outline, std::optional<QColor> tick)
{
    const QPixmap picture = checkPicture(outline, tick);
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected})
        icon.addPixmap(picture, mode);
    return icon;
}

} // namespace

// Draws the state's picture as the item's icon and no check box of the style.
class CheckTree::PictureDelegate : public QStyledItemDelegate
{
public:
    PictureDelegate(const CheckColours &colours, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_pictures{pictureIcon(colours.outline, std::nullopt), pictureIcon(colours.outline, colours.partlyCheckedTick),
                     pictureIcon(colours.outline, colours.checkedTick)}
    {
    }

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int state = index.data(Qt::CheckStateRole).toInt();
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = m_pictures[size_t(state >= Qt::Unchecked && state <= Qt::Checked ? state : Qt::Unchecked)];
    }

    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &, const QModelIndex &) override
    {
        return false;
    }

private:
    std::array<QIcon, 3> m_pictures;   // by Qt::CheckState
};

CheckTree::CheckTree(const CheckColours &colours, QWidget *parent)
    : QTreeWidget(parent)
    , m_delegate(new PictureDelegate(colours, this))
{
    setItemDelegate(m_delegate);
    setIconSize(QSize(CheckPictureSize, CheckPictureSize));
    setHeaderHidden(true);
    setColumnCount(1);
}

Qt::CheckState CheckTree::checkState(const QTreeWidgetItem *item)
{
    const QVariant state = item->data(0, Qt::CheckStateRole);
    return state.isValid() ? Qt::CheckState(state.toInt()) : Qt::Unchecked;
}

void CheckTree::setCheckState(QTreeWidgetItem *item, Qt::CheckState state)
{
    if (!(item->flags() & Qt::ItemIsAutoTristate))
        item->setFlags(item->flags() | Qt::ItemIsAutoTristate);
    item->setCheckState(0, state);
    // Qt repaints only the items whose stored state changed; an ancestor, or
    // an item whose subtree was set, may show another state all the same.
    if (QTreeWidget *tree = item->treeWidget())
        tree->viewport()->update();
}

Qt::CheckState CheckTree::toggled(Qt::CheckState state)
{
    return state == Qt::Checked ? Qt::Unchecked : Qt::Checked;
}

QRect CheckTree::checkPictureRect(const QTreeWidgetItem *item) const
{
    const QModelIndex index = indexFromItem(item);
    if (!index.isValid())
        return {};
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    m_delegate->initStyleOption(&option, index);
    return style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
}

QTreeWidgetItem *CheckTree::checkPictureAt(const QPoint &point) const
{
    QTreeWidgetItem *item = itemAt(point);
    return item && checkPictureRect(item).contains(point) ? item : nullptr;
}

} // namespace widgets
