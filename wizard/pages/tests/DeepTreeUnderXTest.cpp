#include "wizard/pages/VocabularyPage.h"

#include "wizard/checktree/CheckTree.h"

#include "tests/support/TempEnvironment.h"
#include "widgets/checktree/tests/ReachByScrollBars.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Thirty folders deep, the last vocabulary lies far past the tree's right
// edge: the scroll bars reach it and a click ticks it.
TEST(DeepTree, TheDeepestVocabularyIsScrolledToAndTickedByAClick)
{
    TempEnvironment env;
    wizard::WizardFolders folders;
    folders.appDir = env.root() + QStringLiteral("/install/");
    folders.dataDir = env.makeDataFolder();
    QString path;
    for (int depth = 1; depth <= 30; ++depth)
        path += QStringLiteral("Level%1/").arg(depth);
    env.writeFile(QStringLiteral("data/Lexamore/Voc/") + path + QStringLiteral("Deepest.lxdb"), "");
    env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");

    wizard::CMyPropertyPage7 page(folders);
    page.activate();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    CTreeCtrlWith3StateCB *tree = page.tree();
    tree->expandAll();
    QTreeWidgetItem *deepest = tree->findItems(QStringLiteral("Deepest"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(deepest, nullptr);
    QCoreApplication::processEvents();
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);

    ASSERT_TRUE(checktreetest::scrollToTheEndAndClickPicture(*tree, deepest));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tree->GetItemCheckState(deepest) == CTreeCtrlWith3StateCB::Checked; }, 5000));
    EXPECT_EQ(tree->horizontalScrollBar()->value(), tree->horizontalScrollBar()->maximum())
        << "the click scrolled the tree away";
    EXPECT_TRUE(checktreetest::currentPictureInViewAfterKey(*tree, QStringLiteral("Up")))
        << "the arrow key scrolled the folder above out of view";
    EXPECT_EQ(page.collectedList(), QStringLiteral(";\\") + path.replace(u'/', u'\\') + QStringLiteral("Deepest;"));
}

} // namespace
