/*
 * Tests the vocabulary tree: a folder scan turned into QTreeWidgetItem nodes, tick states read
 * from a saved list and written back, and ticks toggled on whole subtrees. Each test writes files
 * under a temporary data folder, then scan builds the tree from the Voc folder and applies the
 * list in one step. The outline helper turns a whole tree into text, so one string comparison
 * checks names, order and states together, and find reaches a node by its slash-separated names.
 * In the expected outlines 1 marks an unticked item, 2 a partly ticked one and 3 a ticked one.
 */
#include "configurator/vocabularies/VocabularyTree.h"

#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

using namespace configurator;

namespace {

// The tree as text: one line per item, indented two blanks per level, the
// state's digit after the name.
QString outline(const QTreeWidgetItem *item, int depth = 0)
{
    // Example: a root with a ticked Basic and an unticked Zoo gives "All data bases 2\n  Basic 3\n
    // Zoo 1\n".
    QString text = QString(depth * 2, u' ') + item->text(0) + u' ' + QString::number(checkState(item)) + u'\n';
    for (int i = 0; i < item->childCount(); ++i)
        text += outline(item->child(i), depth + 1);
    return text;
}

// Walks one name at a time from the given item and takes the first child whose text matches; it
// returns nullptr as soon as a step finds none, so "English/Old" fails if either name is missing.
QTreeWidgetItem *find(QTreeWidgetItem *item, const QString &path)
{
    QTreeWidgetItem *at = item;
    for (const QString &name : path.split(u'/')) {
        QTreeWidgetItem *next = nullptr;
        for (int i = 0; i < at->childCount() && !next; ++i) {
            if (at->child(i)->text(0) == name)
                next = at->child(i);
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return at;
}

class VocabularyTreeTest : public ::testing::Test
{
protected:
    // Each test gets a fresh data folder; voc is the Voc folder inside it, with its trailing
    // slash, which scan reads and the expected file paths are built from.
    void SetUp() override { voc = env.makeDataFolder() + QStringLiteral("Voc/"); }

    // Writes a one-byte file at the given path below data/Lexamore/Voc in the temporary
    // environment.
    void touch(const QString &relative) const { env.writeFile(QStringLiteral("data/Lexamore/Voc/") + relative, "x"); }
    // The returned pointer owns the scanned root; UpdateCheckStates gets the whole tree and the
    // list, and its result becomes the root's own state.
    std::unique_ptr<QTreeWidgetItem> scan(const QString &activeList = {}) const
    {
        std::unique_ptr<QTreeWidgetItem> root(ScanVocabularyFolder(voc));
        setCheckState(root.get(), UpdateCheckStates(root.get(), true, activeList));
        return root;
    }

    TempEnvironment env;
    QString voc;
};

} // namespace

TEST_F(VocabularyTreeTest, ScanListsFoldersFirstInReverseThenFilesSortedAndLeavesOutWhatCannotBeListed)
{
    // Besides plain vocabularies, the names mix case, other extensions, leading dots and line
    // breaks, and the ';' and backslash that separate entries and folders in the saved list, in
    // both files and folders.
    for (const char *name : {"basic.lxdb", "Zoo.LXDB", "Alpha.lxdb", "notes.txt", ".hidden.lxdb", "semi;colon.lxdb",
                             "back\\slash.lxdb", "English/Verbs.lxdb", "English/Nouns.lxdb", "French/Deep/Er.lxdb",
                             "En.Ru/Words.lxdb", "Empty/Deeper/readme.txt", ".git/Secret.lxdb", "Semi;Folder/In.lxdb",
                             "line\nbreak.lxdb", "Line\nFolder/In.lxdb"})
        touch(QString::fromLatin1(name));
    // Names whose bytes are not UTF-8 would be saved as text that names no file.
    ASSERT_TRUE(QDir().mkpath(voc + QStringLiteral("Fine")));
    for (const char *raw : {"bad\xff\xfe.lxdb", "Fine/bad\xff.lxdb"}) {
        // Created through ::open with the bytes as they are, since a QString path would be
        // re-encoded.
        const int fd = ::open((QFile::encodeName(voc) + raw).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // A folder whose own name ends in .lxdb, holding a real vocabulary two levels down.
    QDir().mkpath(voc + QStringLiteral("Folder.lxdb/inside"));
    touch(QStringLiteral("Folder.lxdb/inside/Real.lxdb"));
    // A link to English; the expected outline does not list it.
    ASSERT_TRUE(QFile::link(voc + QStringLiteral("English"), voc + QStringLiteral("Linked")));

    // Expected: folders first in reverse order (French, Folder.lxdb, English, En.Ru), then files
    // ignoring case (.hidden, Alpha, basic, Folder, Zoo); Empty, Fine, .git, Linked and the
    // folders with ';' or a line break are absent.
    const auto root = scan();
    // Folders named like a vocabulary are both: listed as a file and scanned.
    // Files are listed whatever their names; folders starting with "." are hidden.
    EXPECT_EQ(outline(root.get()).toStdString(),
              "All data bases 1\n"
              "  French 1\n"
              "    Deep 1\n"
              "      Er 1\n"
              "  Folder.lxdb 1\n"
              "    inside 1\n"
              "      Real 1\n"
              "  English 1\n"
              "    Nouns 1\n"
              "    Verbs 1\n"
              "  En.Ru 1\n"
              "    Words 1\n"
              "  .hidden 1\n"
              "  Alpha 1\n"
              "  basic 1\n"
              "  Folder 1\n"
              "  Zoo 1\n");
    // The file comes back with the extension's case as found on disk, Zoo.LXDB, although the node
    // shows only Zoo.
    EXPECT_EQ(vocabularyFile(voc, find(root.get(), QStringLiteral("Zoo"))), voc + QStringLiteral("Zoo.LXDB"));
    EXPECT_EQ(vocabularyFile(voc, find(root.get(), QStringLiteral("French/Deep/Er"))),
              voc + QStringLiteral("French/Deep/Er.lxdb"));
    // The path uses '/' and drops the extension; the dot inside En.Ru stays.
    EXPECT_EQ(GetVocabularyPath(find(root.get(), QStringLiteral("En.Ru/Words"))), QStringLiteral("En.Ru/Words"));
}

TEST_F(VocabularyTreeTest, MissingOrEmptyFolderGivesTheRootAloneAndAnEmptyList)
{
    // Runs once with the Voc folder deleted and once with it holding only an empty subfolder.
    for (bool makeFolder : {false, true}) {
        SCOPED_TRACE(makeFolder);
        if (makeFolder)
            QDir().mkpath(voc + QStringLiteral("Empty"));
        else
            QDir(voc).removeRecursively();
        // Basic is listed but has no file, so nothing can be ticked.
        auto root = scan(QStringLiteral(";\\Basic;"));
        EXPECT_EQ(outline(root.get()), QStringLiteral("All data bases 1\n"));
        EXPECT_FALSE(isVocabulary(root.get()));
        // Ticking a root with nothing under it leaves it unticked.
        ToggleNodeCheck(root.get(), root.get(), true);
        EXPECT_EQ(checkState(root.get()), csUnchecked);
        EXPECT_EQ(BuildActiveList(root.get()), QString());
    }
}

TEST_F(VocabularyTreeTest, TicksComeFromTheListCaseSensitivelyAndGoBackInTreeOrder)
{
    for (const char *name : {"Basic.lxdb", "English/Verbs.lxdb", "English/Nouns.lxdb", "Other/Words.lxdb"})
        touch(QString::fromLatin1(name));
    // Each row: a label for the trace, the saved list read, the expected outline and the list
    // written back.
    struct Row
    {
        const char *name;
        const char *list;
        const char *tree;
        const char *saved;
    };
    // Written lists drop the leading ';' and follow tree order (Other, English, Basic) rather than
    // the order read; an entry ticks only with the exact case and a leading backslash, and never
    // ticks a folder.
    const Row rows[] = {
        {"two of four", ";\\Basic;\\English\\Verbs;",
         "All data bases 2\n  Other 1\n    Words 1\n  English 2\n    Nouns 1\n    Verbs 3\n  Basic 3\n",
         "\\English\\Verbs;\\Basic;"},
        {"other case and no backslash tick nothing", ";\\basic;English\\Verbs;",
         "All data bases 1\n  Other 1\n    Words 1\n  English 1\n    Nouns 1\n    Verbs 1\n  Basic 1\n", ""},
        {"every one", ";\\Other\\Words;\\English\\Nouns;\\English\\Verbs;\\Basic;",
         "All data bases 3\n  Other 3\n    Words 3\n  English 3\n    Nouns 3\n    Verbs 3\n  Basic 3\n",
         "\\Other\\Words;\\English\\Nouns;\\English\\Verbs;\\Basic;"},
        {"an entry naming a folder ticks nothing", ";\\English;", 
         "All data bases 1\n  Other 1\n    Words 1\n  English 1\n    Nouns 1\n    Verbs 1\n  Basic 1\n", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto root = scan(QString::fromLatin1(row.list));
        EXPECT_EQ(outline(root.get()).toStdString(), row.tree);
        EXPECT_EQ(BuildActiveList(root.get()).toStdString(), row.saved);
    }
}

TEST_F(VocabularyTreeTest, ToggleTicksSubtreesAndRecomputesEveryFolderAbove)
{
    for (const char *name : {"Basic.lxdb", "English/Verbs.lxdb", "English/Nouns.lxdb", "English/Old/Archaic.lxdb"})
        touch(QString::fromLatin1(name));
    // Only Verbs is listed, so English starts partly ticked while Old and Nouns start unticked.
    const auto root = scan(QStringLiteral(";\\English\\Verbs;"));
    QTreeWidgetItem *english = find(root.get(), QStringLiteral("English"));
    ASSERT_EQ(checkState(english), csPartlyChecked);

    // A partly ticked folder is ticked whole, then unticked whole.
    ToggleNodeCheck(root.get(), english, checkState(english) != csChecked);
    EXPECT_EQ(outline(english).toStdString(), "English 3\n  Old 3\n    Archaic 3\n  Nouns 3\n  Verbs 3\n");
    // Basic is still unticked, so the root stays partly ticked.
    EXPECT_EQ(checkState(root.get()), csPartlyChecked);
    ToggleNodeCheck(root.get(), english, checkState(english) != csChecked);
    // No 3 anywhere in the outline means no item is ticked.
    EXPECT_EQ(outline(root.get()).count(u'3'), 0);
    EXPECT_EQ(checkState(root.get()), csUnchecked);

    // Ticking the leaves one by one turns their folders and the root ticked.
    for (const char *path : {"Basic", "English/Verbs", "English/Nouns", "English/Old/Archaic"})
        ToggleNodeCheck(root.get(), find(root.get(), QString::fromLatin1(path)), true);
    // English/Old turns ticked through its only leaf.
    EXPECT_EQ(checkState(find(root.get(), QStringLiteral("English/Old"))), csChecked);
    EXPECT_EQ(checkState(root.get()), csChecked);
    EXPECT_EQ(BuildActiveList(root.get()).toStdString(),
              "\\English\\Old\\Archaic;\\English\\Nouns;\\English\\Verbs;\\Basic;");

    // The root's picture unticks everything.
    ToggleNodeCheck(root.get(), root.get(), false);
    EXPECT_EQ(BuildActiveList(root.get()), QString());
    // A null item is accepted; the test only requires that the call returns.
    ToggleNodeCheck(root.get(), nullptr, true);
}
