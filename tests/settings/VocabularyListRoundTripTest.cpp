#include "configurator/vocabularies/VocabularyTree.h"
#include "wizard/checktree/CheckTree.h"
#include "wizard/pages/VocabularyPage.h"

#include "tests/support/TempEnvironment.h"

#include "platform/IniFile.h"
#include "store/settings/ActiveVocabularyList.h"

#include <QTreeWidgetItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The wizard ticks every vocabulary and writes the list; the configurator
// ticks its tree from that list and its OK writes the list of its ticks. No
// entry may be lost on the way: both trees list the same files, by one rule
// for hidden names (hidden folders left out, hidden files listed).
TEST(VocabularyListRoundTrip, TheWizardsListReadByTheConfiguratorAndSavedAgainKeepsEveryEntry)
{
    TempEnvironment env;
    wizard::WizardFolders folders;
    folders.appDir = env.root() + QStringLiteral("/install/");
    folders.dataDir = env.makeDataFolder();
    for (const char *file : {"Basic.lxdb", ".Dotted.lxdb", "En.Ru/Verbs.lxdb", "Mixed/Upper.LXDB",
                             "Mixed/Deep/Words.lxdb", "Semi;colon.lxdb", ".Hidden/Inside.lxdb",
                             "Mixed/.Deeper/Words.lxdb", "Mixed/.Dotted.lxdb"})
        env.writeFile(QStringLiteral("data/Lexamore/Voc/") + QString::fromUtf8(file), "");

    wizard::CMyPropertyPage7 page(folders);
    page.activate();
    page.tree()->SetItemCheck(page.tree()->topLevelItem(0), true);
    ASSERT_TRUE(page.validatePage());
    const QString configIni = folders.dataDir + QStringLiteral("config.ini");
    const QString wizardList =
        platform::IniFile(configIni).readString(QStringLiteral("main"), QStringLiteral("ActiveBDList"), QString());
    const QStringList entries = store::splitActiveList(wizardList);
    ASSERT_EQ(sorted(entries), (QStringList{QStringLiteral("\\.Dotted"), QStringLiteral("\\Basic"),
                                            QStringLiteral("\\En.Ru\\Verbs"), QStringLiteral("\\Mixed\\.Dotted"),
                                            QStringLiteral("\\Mixed\\Deep\\Words"),
                                            QStringLiteral("\\Mixed\\Upper")}));

    const std::unique_ptr<QTreeWidgetItem> root(
        configurator::ScanVocabularyFolder(folders.dataDir + QStringLiteral("Voc/")));
    configurator::setCheckState(root.get(), configurator::UpdateCheckStates(root.get(), true, wizardList));
    EXPECT_EQ(configurator::checkState(root.get()), configurator::csChecked);
    const QString savedList = u';' + configurator::BuildActiveList(root.get());
    EXPECT_EQ(sorted(store::splitActiveList(savedList)), sorted(entries));
}

} // namespace
