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
    QString path = checktreetest::thirtyFolders();
    env.writeFile(QStringLiteral("data/Lexamore/Voc/") + path + QStringLiteral("Deepest.lxdb"), "");
    env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");

    wizard::CMyPropertyPage7 page(folders);
    page.activate();
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    checktreetest::tickDeepItemByClicks(*page.tree(), QStringLiteral("Deepest"));
    EXPECT_EQ(page.collectedList(), QStringLiteral(";\\") + path.replace(u'/', u'\\') + QStringLiteral("Deepest;"));
}

} // namespace
