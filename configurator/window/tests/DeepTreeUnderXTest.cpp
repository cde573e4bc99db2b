#include "configurator/window/tests/WindowFixture.h"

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
    QString path = checktreetest::thirtyFolders();
    vocabulary(path + QStringLiteral("Deepest.lxdb"));
    vocabulary(QStringLiteral("Basic.lxdb"));
    TForm1 &f = open();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    checktreetest::tickDeepItemByClicks(*f.tsDataBase->tvDataBase, QStringLiteral("Deepest"));
    EXPECT_TRUE(f.SaveSettings());
    EXPECT_TRUE(fileBytes(QStringLiteral("config.ini"))
                    .contains("ActiveBDList=;\\" + path.replace(u'/', u'\\').toUtf8() + "Deepest;"))
        << fileBytes(QStringLiteral("config.ini")).constData();
}

} // namespace
