#include "wizard/pages/VocabularyPage.h"

#include "wizard/checktree/CheckTree.h"

#include "tests/support/TempEnvironment.h"

#include "platform/IniFile.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

using Tree = CTreeCtrlWith3StateCB;

class VocabularyPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folders.appDir = env.root() + QStringLiteral("/install/");
        folders.dataDir = env.makeDataFolder();
        // In the expected tree below, the names holding ';', '\' or a line break, the hidden
        // folder and notes.txt do not appear; B.LXDB and the folder Folder.lxdb do.
        for (const char *file : {"Basic.lxdb", "English/Basic.lxdb", "En.Ru/Verbs.lxdb", ".hidden/Secret.lxdb",
                                 "Folder.lxdb/Inner.lxdb", "Mixed/A.lxdb", "Mixed/B.LXDB", "Semi;colon.lxdb",
                                 "Back\\slash.lxdb", "Line\nBreak.lxdb", "Line\nFolder/In.lxdb", "notes.txt"})
            env.writeFile(QStringLiteral("data/Lexamore/Voc/") + QString::fromUtf8(file), "");
        // Bytes that are not UTF-8 would be written as text that names no file.
        const int fd = ::open(QFile::encodeName(folders.dataDir + QStringLiteral("Voc/")) + "bad\xff\xfe.lxdb",
                              O_CREAT | O_WRONLY, 0644);
        // An assertion in SetUp ends the test if the file could not be made.
        ASSERT_GE(fd, 0);
        ::close(fd);
        // Empty and Mixed/Sub hold no vocabulary; they appear in the tree but add nothing to a
        // written list.
        QDir().mkpath(folders.dataDir + QStringLiteral("Voc/Empty"));
        QDir().mkpath(folders.dataDir + QStringLiteral("Voc/Mixed/Sub"));
        // Records only the text of each request and answers Ok; TearDown clears the handler.
        platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
            messages.append(request.text);
            return platform::MessageAnswer::Ok;
        });
    }
    void TearDown() override { platform::setMessageBoxHandler({}); }

    // Each call writes the list first and then builds a new page, so activate always reads the
    // list just stored.
    void open(const QByteArray &activeList)
    {
        env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\nActiveBDList=" + activeList + "\n");
        page = std::make_unique<wizard::CMyPropertyPage7>(folders);
        page->activate();
    }

    // "label:state" of every item below `item`, depth first, folders bracketed.
    QString shape(QTreeWidgetItem *item) const
    {
        QStringList parts;
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem *child = item->child(i);
            // The state is printed as a number. In the expected shapes 0 is unticked, 1 ticked and
            // 2 partly ticked; for example, "All Vocabularies:2" has only some children ticked.
            QString part = child->text(0) + u':' + QString::number(page->tree()->GetItemCheckState(child));
            if (child->childCount() > 0)
                part += u'[' + shape(child) + u']';
            parts << part;
        }
        return parts.join(u' ');
    }
    QTreeWidgetItem *find(const QString &label) const
    {
        // Returns the first exact match anywhere in the tree. The tests call it only with labels
        // that appear once, not with "Basic".
        const auto items = page->tree()->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    QString storedList() const
    {
        return platform::IniFile(folders.dataDir + QStringLiteral("config.ini"))
            .readString(QStringLiteral("main"), QStringLiteral("ActiveBDList"), QStringLiteral("<none>"));
    }

    TempEnvironment env;
    wizard::WizardFolders folders;
    std::unique_ptr<wizard::CMyPropertyPage7> page;
    QStringList messages;
};

} // namespace

TEST_F(VocabularyPage, ListsTheFolderTicksTheStoredListAndNextWritesTheTickedOnes)
{
    // A long list, read whole; an entry with other capitals ticks nothing, and
    // \Basic ticks only the Basic directly in Voc.
    QByteArray list = ";";
    // 400 entries such as "\Filler 0;" push the list past 4096 bytes.
    for (int i = 0; i < 400; ++i)
        list += "\\Filler " + QByteArray::number(i) + ";";
    ASSERT_GT(list.size(), 4096);
    // "\mixed\A" differs from Mixed in case, so it ticks nothing. En.Ru\Verbs shows under a folder
    // labelled En.
    open(list + "\\Basic;\\mixed\\A;\\En.Ru\\Verbs;");

    EXPECT_EQ(shape(page->tree()->invisibleRootItem()),
              QStringLiteral("All Vocabularies:2[Empty:0 En:1[Verbs:1] English:0[Basic:0] "
                             "Folder:0[Inner:0] Mixed:0[Sub:0 A:0 B:0] Basic:1]"));
    EXPECT_TRUE(page->tree()->topLevelItem(0)->isExpanded());
    // Verbs comes before Basic: folder entries are listed before the file directly in Voc, in tree
    // order.
    EXPECT_EQ(page->collectedList(), QStringLiteral(";\\En.Ru\\Verbs;\\Basic;"));

    // Toggling the unticked Mixed ticks everything below it, the empty Sub included.
    page->tree()->toggleItem(find(QStringLiteral("Mixed")));
    EXPECT_EQ(page->tree()->GetItemCheckState(find(QStringLiteral("Sub"))), Tree::Checked);
    ASSERT_TRUE(page->validatePage());
    EXPECT_TRUE(messages.isEmpty());
    // The folder's whole name, its subfolders' vocabularies first, empty folders none.
    EXPECT_EQ(storedList(), QStringLiteral(";\\En.Ru\\Verbs;\\Mixed\\A;\\Mixed\\B;\\Basic;"));

    // Back and Next again keep the tree and write the list again.
    ASSERT_TRUE(QFile::remove(folders.dataDir + QStringLiteral("config.ini")));
    // With config.ini removed, the list written next can only come from the tree.
    page->activate();
    ASSERT_TRUE(page->validatePage());
    EXPECT_EQ(storedList(), QStringLiteral(";\\En.Ru\\Verbs;\\Mixed\\A;\\Mixed\\B;\\Basic;"));
}

TEST_F(VocabularyPage, NextIsRefusedWhileNoVocabularyIsTicked)
{
    open(";\\Basic;");
    // The root starts partly ticked, so the first toggle ticks everything.
    page->tree()->toggleItem(page->tree()->topLevelItem(0));   // partly checked: all
    page->tree()->toggleItem(page->tree()->topLevelItem(0));   // then none
    // Both folders hold no vocabulary, so the list stays empty even with them ticked.
    page->tree()->SetItemCheck(find(QStringLiteral("Empty")), true);
    page->tree()->SetItemCheck(find(QStringLiteral("Sub")), true);

    EXPECT_FALSE(page->validatePage());
    EXPECT_EQ(messages, QStringList{QStringLiteral("You should select at least one vocabulary!")});
    EXPECT_EQ(storedList(), QStringLiteral(";\\Basic;")) << "nothing written";

    // No vocabulary folder at all: the root alone, and the same refusal.
    // QDir cannot remove a name that is not UTF-8.
    std::filesystem::remove_all(QFile::encodeName(folders.dataDir + QStringLiteral("Voc")).toStdString());
    // With Voc gone, the tree holds only the unticked root; ticking it still yields no vocabulary.
    open(";\\Basic;");
    EXPECT_EQ(shape(page->tree()->invisibleRootItem()), QStringLiteral("All Vocabularies:0"));
    page->tree()->toggleItem(page->tree()->topLevelItem(0));
    EXPECT_FALSE(page->validatePage());
    // The second refusal adds a second message.
    EXPECT_EQ(messages.size(), 2);
}
