/*
 * Tests CheckTree on a shown widget: each case builds the three-item Fixture and waits for its
 * window to be exposed, then reads back the tick colours grabbed from the screen or the picture's
 * geometry. The first case walks the auto-tristate rules through setCheckState, including setting
 * a state the root already stores; the second checks where checkPictureRect and checkPictureAt
 * place the picture, and that neither a click on it nor Space changes any state.
 */
#include "widgets/checktree/CheckTree.h"

#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using widgets::CheckTree;

namespace {

// The tick colours differ widely per channel, so the under-40 match in seen tells them apart from
// each other, from the blue outline and from the white box.
const QColor Partly(0, 160, 0);
const QColor Checked(220, 0, 0);

// root with the leaves a and b, shown.
struct Fixture
{
    Fixture()
    {
        root = new QTreeWidgetItem(QStringList{QStringLiteral("root")});
        a = new QTreeWidgetItem(root, {QStringLiteral("a")});
        b = new QTreeWidgetItem(root, {QStringLiteral("b")});
        for (QTreeWidgetItem *item : {root, a, b})
            CheckTree::setCheckState(item, Qt::Unchecked);
        tree.addTopLevelItem(root);
        root->setExpanded(true);
        tree.resize(200, 120);
        tree.show();
    }

    // The tick colour seen in the item's picture on the screen: 'p' partly
    // checked, 'c' checked, '-' none.
    char seen(const QTreeWidgetItem *item)
    {
        QCoreApplication::processEvents();
        // What the screen shows, not a fresh rendering of the tree.
        const QRect picture = tree.checkPictureRect(item).translated(tree.viewport()->mapTo(&tree, QPoint()));
        const QImage shot = tree.screen()->grabWindow(tree.winId(), picture.x(), picture.y(), picture.width(),
                                                      picture.height()).toImage();
        const auto near = [](QColor x, QColor y) {
            return qAbs(x.red() - y.red()) < 40 && qAbs(x.green() - y.green()) < 40 && qAbs(x.blue() - y.blue()) < 40;
        };
        char found = '-';
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // A checked match wins wherever it falls, but a partly-checked match only fills an
                // empty result, so a grab holding both colours reads 'c'.
                found = near(pixel, Checked) ? 'c' : near(pixel, Partly) && found == '-' ? 'p' : found;
            }
        }
        return found;
    }

    std::string shown()
    {
        return {seen(root), seen(a), seen(b)};
    }

    CheckTree tree{{QColor(0, 0, 200), Partly, Checked}};
    QTreeWidgetItem *root, *a, *b;
};

} // namespace

TEST(CheckTree, EachItemShowsThePictureOfItsStateSelectedOrNot)
{
    Fixture f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    EXPECT_EQ(f.shown(), "---");

    CheckTree::setCheckState(f.a, Qt::Checked);
    EXPECT_EQ(f.shown(), "pc-") << "the root shows what its children give";
    f.tree.setCurrentItem(f.a);
    EXPECT_EQ(f.shown(), "pc-") << "selected";

    CheckTree::setCheckState(f.root, Qt::Checked);
    EXPECT_EQ(f.shown(), "ccc") << "a whole subtree";
    CheckTree::setCheckState(f.b, Qt::Unchecked);
    EXPECT_EQ(f.shown(), "pc-");
    // The root's own stored state is still "checked", so Qt reports no change
    // of it: the pictures follow all the same.
    CheckTree::setCheckState(f.root, Qt::Checked);
    EXPECT_EQ(f.shown(), "ccc");
    CheckTree::setCheckState(f.root, Qt::Unchecked);
    EXPECT_EQ(f.shown(), "---");
}

TEST(CheckTree, ThePictureStandsAtTheRowsStartAndQtsOwnToggleIsOff)
{
    Fixture f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));
    const QRect picture = f.tree.checkPictureRect(f.a);
    const QRect row = f.tree.visualItemRect(f.a);
    ASSERT_TRUE(row.contains(picture.center()));
    // The picture stands within a few pixels of the row's left edge, ahead of the label.
    EXPECT_LT(picture.left() - row.left(), 8);
    EXPECT_EQ(picture.size(), QSize(16, 16));

    EXPECT_EQ(f.tree.checkPictureAt(picture.center()), f.a);
    EXPECT_EQ(f.tree.checkPictureAt(QPoint(picture.right() + 20, picture.center().y())), nullptr) << "the label";
    EXPECT_EQ(f.tree.checkPictureAt(QPoint(picture.left() - 6, picture.center().y())), nullptr) << "before it";

    // The click on the picture and Space on b are both Qt's own toggles; the delegate's
    // editorEvent turns them down, so both items stay unchecked.
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, picture.center());
    f.tree.setCurrentItem(f.b);
    QTest::keyClick(&f.tree, Qt::Key_Space);
    EXPECT_EQ(CheckTree::checkState(f.a), Qt::Unchecked);
    EXPECT_EQ(CheckTree::checkState(f.b), Qt::Unchecked);
}
