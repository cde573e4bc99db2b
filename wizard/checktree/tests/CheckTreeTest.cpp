/*
 * Tests the wizard's check tree on a fixture of eight items in two folders under one root. All
 * states are read as a string of digits in a fixed order. One test follows states through
 * SetItemCheck and toggleItem. One inserts items after ticks and checks that ancestors update at
 * once. One shows the tree and clicks the label, the check picture and Space to see which input
 * toggles.
 */
#include "wizard/checktree/CheckTree.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using Tree = CTreeCtrlWith3StateCB;

// root
//   A            folder
//     a1, a2     leaves
//   B            folder
//     B1         folder
//       b1       leaf
//     b2         leaf
struct Fixture
{
    Fixture()
    {
        root = tree.insertItem(QStringLiteral("root"), nullptr);
        a = tree.insertItem(QStringLiteral("A"), root);
        a1 = tree.insertItem(QStringLiteral("a1"), a);
        a2 = tree.insertItem(QStringLiteral("a2"), a);
        b = tree.insertItem(QStringLiteral("B"), root);
        b1Folder = tree.insertItem(QStringLiteral("B1"), b);
        b1 = tree.insertItem(QStringLiteral("b1"), b1Folder);
        b2 = tree.insertItem(QStringLiteral("b2"), b);
        // Expanded so that every item has a visible row for the click test.
        tree.expandAll();
    }

    std::string states() const
    {
        std::string s;
        for (const QTreeWidgetItem *item : {root, a, a1, a2, b, b1Folder, b1, b2})
            s += char('0' + tree.GetItemCheckState(item));
        return s;
    }

    Tree tree;
    QTreeWidgetItem *root, *a, *a1, *a2, *b, *b1Folder, *b1, *b2;
};

} // namespace

// States in the order root, A, a1, a2, B, B1, b1, b2.
TEST(CheckTree, TicksSpreadDownAndAncestorsFollowTheirChildren)
{
    Fixture f;
    EXPECT_EQ(f.states(), "00000000");

    f.tree.SetItemCheck(f.a1, true);
    // With a1 checked alone, A has one checked and one unchecked child, so it is partly checked
    // (2), and so is the root above it.
    EXPECT_EQ(f.states(), "22100000") << "one leaf of two";
    f.tree.SetItemCheck(f.a2, true);
    EXPECT_EQ(f.states(), "21110000") << "the last unchecked child checks its parent";

    f.tree.toggleItem(f.b);
    // Toggling the unchecked B checks B, B1, b1 and b2. Since A is already full, the root becomes
    // checked.
    EXPECT_EQ(f.states(), "11111111") << "a folder's whole subtree, and the root above";

    f.tree.SetItemCheck(f.b1, false);
    // Unchecking b1 leaves B1 with no checked child (0). b2 stays checked, so B is partly checked
    // (2) and so is the root.
    EXPECT_EQ(f.states(), "21112001") << "mixed children, and a partly checked child above a checked one";

    f.tree.toggleItem(f.b);
    EXPECT_EQ(f.states(), "11111111") << "a partly checked item becomes checked";
    f.tree.toggleItem(f.b);
    EXPECT_EQ(f.states(), "21110000") << "and a checked one unchecked";
    f.tree.toggleItem(f.root);
    EXPECT_EQ(f.states(), "11111111");
    f.tree.toggleItem(f.root);
    EXPECT_EQ(f.states(), "00000000");
}

TEST(CheckTree, AnItemInsertedLaterIsCountedAtOnce)
{
    Tree tree;
    QTreeWidgetItem *root = tree.insertItem(QStringLiteral("root"), nullptr);
    QTreeWidgetItem *first = tree.insertItem(QStringLiteral("first"), root);
    QTreeWidgetItem *leaf = tree.insertItem(QStringLiteral("leaf"), first);
    tree.SetItemCheck(leaf, true);
    // One checked leaf under the only folder makes the whole chain checked.
    ASSERT_EQ(tree.GetItemCheckState(root), Tree::Checked);

    // An empty folder added after a ticked one: the root is partly checked, so
    // a click on it ticks everything instead of clearing the tick.
    QTreeWidgetItem *empty = tree.insertItem(QStringLiteral("empty"), root);
    // empty has no children and is unchecked, so the root's children are mixed.
    EXPECT_EQ(tree.GetItemCheckState(root), Tree::PartlyChecked);
    tree.toggleItem(root);
    EXPECT_EQ(tree.GetItemCheckState(leaf), Tree::Checked);
    EXPECT_EQ(tree.GetItemCheckState(empty), Tree::Checked);

    // A ticked item inserted below an unchecked parent.
    QTreeWidgetItem *other = tree.insertItem(QStringLiteral("other"), nullptr);
    // Inserted with Checked as its state; its unchecked parent follows at once.
    tree.insertItem(QStringLiteral("ticked"), other, Tree::Checked);
    EXPECT_EQ(tree.GetItemCheckState(other), Tree::Checked);
}

TEST(CheckTree, OnlyAPressOnThePictureOrSpaceToggles)
{
    Fixture f;
    f.tree.resize(300, 300);
    f.tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.tree));

    // Compared below with visualItemRect, so both rectangles are in the same coordinates.
    const QRect picture = f.tree.checkPictureRect(f.a);
    ASSERT_FALSE(picture.isEmpty());
    // The picture is where the item's icon is drawn, at the start of its row.
    const QRect row = f.tree.visualItemRect(f.a);
    EXPECT_TRUE(row.contains(picture.center()));
    // The picture starts within 8 pixels of the row's left edge.
    EXPECT_LT(picture.left() - row.left(), 8);

    // 20 pixels right of the picture lands on the label text.
    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, QPoint(picture.right() + 20, picture.center().y()));
    EXPECT_EQ(f.states(), "00000000") << "a press on the label";
    EXPECT_EQ(f.tree.currentItem(), f.a) << "selects the item";

    QTest::mouseClick(f.tree.viewport(), Qt::LeftButton, {}, picture.center());
    EXPECT_EQ(f.states(), "21110000");

    f.tree.setCurrentItem(f.b2);
    // setCurrentItem also selected b2, so the press records it and the release checks it. B
    // becomes partly checked.
    QTest::keyClick(&f.tree, Qt::Key_Space);
    EXPECT_EQ(f.states(), "21112001");
    QTest::keyClick(&f.tree, Qt::Key_Space);
    EXPECT_EQ(f.states(), "21110000");

    f.tree.clearSelection();
    // With nothing selected at the press, m_spaceItem stays null and the release toggles nothing.
    QTest::keyClick(&f.tree, Qt::Key_Space);
    EXPECT_EQ(f.states(), "21110000") << "Space with nothing selected";
}
