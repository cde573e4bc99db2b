#pragma once

#include "widgets/checktree/CheckTree.h"

#include "tests/x11/X11TestSupport.h"

#include <QScrollBar>
#include <QTest>

// For the trees' tests under Xvfb: what a user does to tick an item out of
// view. Real clicks in the troughs of both scroll bars, near their far ends,
// until each is at its end; then a real click on the item's check picture.
// (No --sync on the moves: xdotool waits out its time on a move to where the
// pointer already is; the server takes one client's move before its click.)
namespace checktreetest {

inline bool clickNearEnd(QScrollBar *bar)
{
    for (int clicks = 0; bar->isVisible() && bar->value() < bar->maximum() && clicks < 100; ++clicks) {
        const int arrow = bar->orientation() == Qt::Horizontal ? bar->height() : bar->width();
        const QPoint inTrough = bar->orientation() == Qt::Horizontal
                                    ? QPoint(bar->width() - arrow - 3, bar->height() / 2)
                                    : QPoint(bar->width() / 2, bar->height() - arrow - 3);
        const QPoint at = bar->mapToGlobal(inTrough);
        const int before = bar->value();
        if (!x11test::xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                               QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}))
            return false;
        (void)QTest::qWaitFor([&] { return bar->value() != before; }, 1000);
    }
    return bar->value() == bar->maximum();
}

// The last item shown (the tree expanded) scrolled to and clicked on its
// picture; false when a bar cannot be moved to its end or the picture is not
// wholly in view there.
inline bool scrollToTheEndAndClickPicture(widgets::CheckTree &tree, QTreeWidgetItem *item)
{
    if (!clickNearEnd(tree.verticalScrollBar()) || !clickNearEnd(tree.horizontalScrollBar()))
        return false;
    const QRect picture = tree.checkPictureRect(item);
    if (picture.isEmpty() || !tree.viewport()->rect().contains(picture))
        return false;
    const QPoint at = tree.viewport()->mapToGlobal(picture.center());
    return x11test::xdotool({QStringLiteral("mousemove"), QString::number(at.x()),
                             QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

// After a real key press: the current item's picture wholly in view.
inline bool currentPictureInViewAfterKey(widgets::CheckTree &tree, const QString &key)
{
    QTreeWidgetItem *before = tree.currentItem();
    if (!x11test::xdotool({QStringLiteral("key"), key})
        || !QTest::qWaitFor([&] { return tree.currentItem() != before; }, 5000))
        return false;
    return tree.viewport()->rect().contains(tree.checkPictureRect(tree.currentItem()));
}

} // namespace checktreetest
