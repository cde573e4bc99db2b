#include "widgets/checktree/CheckTree.h"

#include "widgets/checktree/CheckPicture.h"

#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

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

    // The header would stretch the column to the view and cut long or deep
    // items at its edge; its width follows the items instead.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Fixed);
    header()->setResizeContentsPrecision(-1);   // every shown item counts
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeView::expanded, this, &CheckTree::fitColumnLater);
    connect(this, &QTreeView::collapsed, this, &CheckTree::fitColumnLater);
    QAbstractItemModel *items = model();
    connect(items, &QAbstractItemModel::rowsInserted, this, &CheckTree::fitColumnLater);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &CheckTree::fitColumnLater);
    connect(items, &QAbstractItemModel::modelReset, this, &CheckTree::fitColumnLater);
    connect(items, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                // A tick changes no width; a new name may.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::FontRole))
                    fitColumnLater();
            });
    fitColumnLater();
}

// The tree widget removes its items after this part of it is gone: their
// removal must not reach fitColumnLater.
CheckTree::~CheckTree()
{
    disconnect(model(), nullptr, this, nullptr);
}

void CheckTree::fitColumnLater()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumn();
    });
}

void CheckTree::fitColumn()
{
    const int width = std::max(viewport()->width(), sizeHintForColumn(0));
    if (header()->sectionSize(0) != width)
        header()->resizeSection(0, width);
}

void CheckTree::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    fitColumn();
}

void CheckTree::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QScrollBar *across = horizontalScrollBar();
    const int kept = across->value();
    QTreeWidget::scrollTo(index, hint);
    across->setValue(kept);
    if (!index.isValid())
        return;
    // The picture starts at the item's indentation; its name follows.
    const QRect cell = visualRect(index);
    const int start = cell.left() - indentation();
    const int wanted = std::min(sizeHintForIndex(index).width() + indentation(), viewport()->width());
    if (start < 0)
        across->setValue(across->value() + start);
    else if (start + wanted > viewport()->width())
        across->setValue(across->value() + start + wanted - viewport()->width());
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
