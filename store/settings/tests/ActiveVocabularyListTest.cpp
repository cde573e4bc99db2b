/*
 * Tests the active vocabulary list helpers against fixed tables: splitting, membership, building,
 * entry paths and names. A further test checks the search that finds the extension without regard
 * to case, over files written into a TempEnvironment. Each table test loops over its rows under
 * SCOPED_TRACE, so a failure names the row.
 */
#include "store/settings/ActiveVocabularyList.h"

#include "tests/support/TempEnvironment.h"

#include <gtest/gtest.h>

using namespace store;

namespace {

// Each entry is built from its index, so bigList(300) runs past 4095 characters and its last entry
// is "\Folder 299\Vocabulary number 299".
QString bigList(int entries)
{
    QString list = QStringLiteral(";");
    for (int i = 0; i < entries; ++i)
        list += QStringLiteral("\\Folder %1\\Vocabulary number %1;").arg(i);
    return list;
}

} // namespace

TEST(ActiveVocabularyList, Split)
{
    struct Row
    {
        const char *name;
        QString list;
        QStringList entries;
    };
    // The rows without a closing ";" show that text after the last ";" is dropped: ";\A;\B" gives
    // only "\A" and ";\Basic" gives none, while ";;" gives an empty entry.
    const Row rows[] = {
        {"empty", QString(), {}},
        {"\";\" alone", QStringLiteral(";"), {}},
        {"two entries", QStringLiteral(";\\Basic;\\English\\Verbs;"),
         {QStringLiteral("\\Basic"), QStringLiteral("\\English\\Verbs")}},
        {"no closing \";\"", QStringLiteral(";\\A;\\B"), {QStringLiteral("\\A")}},
        {"one entry without closing \";\"", QStringLiteral(";\\Basic"), {}},
        {"two \";\" in a row", QStringLiteral(";\\A;;\\B;"),
         {QStringLiteral("\\A"), QString(), QStringLiteral("\\B")}},
        {"folder name with a dot", QStringLiteral(";\\Level 1.2\\Words;"), {QStringLiteral("\\Level 1.2\\Words")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(splitActiveList(row.list), row.entries);
    }
}

TEST(ActiveVocabularyList, LongListIsTakenWhole)
{
    const QString list = bigList(300);
    // Checked first, so the test fails at once if the built text is ever shorter than 4095
    // characters; the checks after it then show that splitting and membership reach entry 299.
    ASSERT_GT(list.size(), 4095);
    const QStringList entries = splitActiveList(list);
    ASSERT_EQ(entries.size(), 300);
    EXPECT_EQ(entries.last(), QStringLiteral("\\Folder 299\\Vocabulary number 299"));
    EXPECT_TRUE(isInActiveList(list, QStringLiteral("Folder 299/Vocabulary number 299")));
}

TEST(ActiveVocabularyList, Membership)
{
    struct Row
    {
        const char *name;
        QString list;
        QString relativePath;
        bool member;
    };
    const QString list = QStringLiteral(";\\Basic;\\English\\Verbs;\\Level 1.2\\Words;");
    // The negative rows test the edges of the substring test: "Bas" fails because ";\Bas;" does
    // not occur, "English" because only ";\English\Verbs;" does, and "B" in ";\A;\B" because no
    // ";" follows it.
    const Row rows[] = {
        {"top level", list, QStringLiteral("Basic"), true},
        {"in a folder", list, QStringLiteral("English/Verbs"), true},
        {"folder name with a dot", list, QStringLiteral("Level 1.2/Words"), true},
        {"same name in another folder", list, QStringLiteral("Verbs"), false},
        {"a folder is no entry", list, QStringLiteral("English"), false},
        {"case counts", list, QStringLiteral("basic"), false},
        {"prefix of an entry", list, QStringLiteral("Bas"), false},
        {"\";\" alone", QStringLiteral(";"), QStringLiteral("Basic"), false},
        {"entry before the missing \";\"", QStringLiteral(";\\A;\\B"), QStringLiteral("A"), true},
        {"entry without closing \";\"", QStringLiteral(";\\A;\\B"), QStringLiteral("B"), false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(isInActiveList(row.list, row.relativePath), row.member);
    }
}

TEST(ActiveVocabularyList, BuildAndReadBack)
{
    ActiveListBuilder empty;
    // A builder with no adds still gives ";", which splitActiveList reads as no entries.
    EXPECT_EQ(empty.text(), QStringLiteral(";"));

    ActiveListBuilder builder;
    EXPECT_TRUE(builder.add(QStringLiteral("Basic")));
    EXPECT_TRUE(builder.add(QStringLiteral("English/Verbs")));
    EXPECT_TRUE(builder.add(QStringLiteral("Level 1.2/Words")));
    EXPECT_EQ(builder.text(), QStringLiteral(";\\Basic;\\English\\Verbs;\\Level 1.2\\Words;"));
    EXPECT_EQ(splitActiveList(builder.text()),
              QStringList({QStringLiteral("\\Basic"), QStringLiteral("\\English\\Verbs"),
                           QStringLiteral("\\Level 1.2\\Words")}));
}

// Such a name would read back as other entries: "a;b" as \a and b, "a\b" as the
// file b in the folder a.
TEST(ActiveVocabularyList, BuilderLeavesOutNamesTheListCannotHold)
{
    // ";" and "\" are each tried in a file name and in a folder name; "\n" is tried in a file name
    // and "\r" in a folder name.
    const QString rows[] = {
        QStringLiteral("semi;colon"),
        QStringLiteral("back\\slash"),
        QStringLiteral("folder;x/Words"),
        QStringLiteral("folder\\x/Words"),
        QStringLiteral("line\nbreak"),
        QStringLiteral("folder\rx/Words"),
    };
    for (const QString &path : rows) {
        SCOPED_TRACE(path.toStdString());
        ActiveListBuilder builder;
        EXPECT_TRUE(builder.add(QStringLiteral("Basic")));
        // The refused path sits between two accepted ones, so the expected text shows it left no
        // gap and no extra separator.
        EXPECT_FALSE(builder.add(path));
        EXPECT_TRUE(builder.add(QStringLiteral("Verbs")));
        EXPECT_EQ(builder.text(), QStringLiteral(";\\Basic;\\Verbs;"));
    }
}

TEST(ActiveVocabularyList, EntryPathAndName)
{
    struct Row
    {
        QString entry;
        QString path;
        QString name;
    };
    // "Voc" goes between the data folder and the entry, and the entry's backslashes become '/';
    // with no matching file, each path ends in ".lxdb".
    const Row rows[] = {
        {QStringLiteral("\\Basic"), QStringLiteral("/home/u/.local/share/Lexamore/Voc/Basic.lxdb"), QStringLiteral("Basic")},
        {QStringLiteral("\\English\\Verbs"), QStringLiteral("/home/u/.local/share/Lexamore/Voc/English/Verbs.lxdb"),
         QStringLiteral("Verbs")},
        {QStringLiteral("\\Level 1.2\\Words"), QStringLiteral("/home/u/.local/share/Lexamore/Voc/Level 1.2/Words.lxdb"),
         QStringLiteral("Words")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entry.toStdString());
        EXPECT_EQ(vocabularyFilePath(QStringLiteral("/home/u/.local/share/Lexamore/"), row.entry), row.path);
        EXPECT_EQ(activeEntryName(row.entry), row.name);
    }
}

TEST(ActiveVocabularyList, TheExtensionIsFoundWithoutRegardToCase)
{
    TempEnvironment env;
    const QString data = env.root() + QStringLiteral("/data/");
    // The files cover an upper-case extension, a mixed-case one in a subfolder, both cases side by
    // side, a name whose own case differs from the entry, a folder ending in ".LXDB", and a dot
    // inside the name.
    for (const char *file : {"Voc/Upper.LXDB", "Voc/Sub Folder/Mixed.LxDb", "Voc/Exact.LXDB", "Voc/Exact.lxdb",
                             "Voc/other case.LXDB", "Voc/Folder.LXDB/inside", "Voc/a.b.LXDB"})
        env.writeFile(QStringLiteral("data/") + QString::fromUtf8(file), "x");
    struct Row { const char *entry, *path; };
    // "\Exact" takes Exact.lxdb over Exact.LXDB because an exact ".lxdb" match comes first;
    // "\Missing" and "\No Folder\Upper" find no file and end in ".lxdb".
    const Row rows[] = {
        {"\\Upper", "Voc/Upper.LXDB"},
        {"\\Sub Folder\\Mixed", "Voc/Sub Folder/Mixed.LxDb"},
        {"\\Exact", "Voc/Exact.lxdb"},
        // The name itself keeps its case, and a folder is no vocabulary.
        {"\\Other Case", "Voc/Other Case.lxdb"},
        {"\\Folder", "Voc/Folder.lxdb"},
        {"\\a.b", "Voc/a.b.LXDB"},
        {"\\Missing", "Voc/Missing.lxdb"},
        {"\\No Folder\\Upper", "Voc/No Folder/Upper.lxdb"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.entry);
        // Paths are compared whole, data folder included, so the found file's own spelling of the
        // extension must come back.
        EXPECT_EQ(vocabularyFilePath(data, QString::fromUtf8(row.entry)), data + QString::fromUtf8(row.path));
    }
}
