#include "configurator/window/tests/WindowFixture.h"

#include "configurator/vocabularies/VocabularyTree.h"
#include "configurator/vocabularies/VocabularyTreeView.h"
#include "widgets/checktree/tests/ReachByScrollBars.h"

#include <QTest>

using namespace configurator;

namespace {

using DeepTree = WindowFixture;

// Thirty folders deep, the last vocabulary lies far past the tree's right
// edge: the scroll bars reach it, a click ticks it, and OK stores it.
TEST_F(DeepTree, TheDeepestVocabularyIsScrolledToAndTickedByAClick)
{
    QString path;
    for (int depth = 1; depth <= 30; ++depth)
        path += QStringLiteral("Level%1/").arg(depth);
    vocabulary(path + QStringLiteral("Deepest.lxdb"));
    vocabulary(QStringLiteral("Basic.lxdb"));
    TForm1 &f = open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    VocabularyTreeView *tree = f.tsDataBase->tvDataBase;
    tree->expandAll();
    QTreeWidgetItem *deepest = tree->findItems(QStringLiteral("Deepest"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(deepest, nullptr);
    QCoreApplication::processEvents();
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0);

    ASSERT_TRUE(checktreetest::scrollToTheEndAndClickPicture(*tree, deepest));
    EXPECT_TRUE(QTest::qWaitFor([&] { return checkState(deepest) == csChecked; }, 5000));
    EXPECT_EQ(tree->currentItem(), deepest);
    EXPECT_EQ(tree->horizontalScrollBar()->value(), tree->horizontalScrollBar()->maximum())
        << "the click scrolled the tree away";
    EXPECT_TRUE(checktreetest::currentPictureInViewAfterKey(*tree, QStringLiteral("Up")))
        << "the arrow key scrolled the folder above out of view";
    EXPECT_TRUE(f.SaveSettings());
    EXPECT_TRUE(fileBytes(QStringLiteral("config.ini"))
                    .contains("ActiveBDList=;\\" + path.replace(u'/', u'\\').toUtf8() + "Deepest;"))
        << fileBytes(QStringLiteral("config.ini")).constData();
}

} // namespace
