#pragma once

#include "widgets/checktree/CheckTree.h"

#include "tests/x11/X11TestSupport.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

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

// "Level1/Level2/…/Level30/": a folder path thirty deep.
inline QString thirtyFolders()
{
    QString path;
    for (int depth = 1; depth <= 30; ++depth)
        path += QStringLiteral("Level%1/").arg(depth);
    return path;
}

// The tree expanded, the shown item of that name reached by real clicks in
// the scroll bars and ticked by a real click on its picture; on the way, the
// column is wider than the view, the click leaves the view where it was and
// the Up key keeps the folder above in view.
inline void tickDeepItemByClicks(widgets::CheckTree &tree, const QString &name)
{
    tree.expandAll();
    QTreeWidgetItem *item = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(item, nullptr);
    QCoreApplication::processEvents();
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);

    ASSERT_TRUE(scrollToTheEndAndClickPicture(tree, item));
    EXPECT_TRUE(QTest::qWaitFor([&] { return widgets::CheckTree::checkState(item) == Qt::Checked; }, 5000));
    EXPECT_EQ(tree.currentItem(), item);
    EXPECT_EQ(tree.horizontalScrollBar()->value(), tree.horizontalScrollBar()->maximum())
        << "the click scrolled the tree away";
    EXPECT_TRUE(currentPictureInViewAfterKey(tree, QStringLiteral("Up")))
        << "the arrow key scrolled the folder above out of view";
}

} // namespace checktreetest
