/*
 * Checks listDirectory and matchesPattern against a temporary folder built in SetUp, which mixes
 * files, folders, a hidden file and links to a file and to a folder. Each listing is compared
 * entry by entry through expectListing, in order, on name and on the folder, hidden and link
 * flags. The pattern tests show matching that ignores case, also outside ASCII. The last test uses
 * the unusual::Cases kinds to show which entries count as files.
 */
#include "platform/DirectoryListing.h"

#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One expected entry; isFile is not compared here, only read by the file-kind test at the end.
struct Expected
{
    const char *name;
    bool isFolder;
    bool isHidden;
    bool isSymLink;
};

void expectListing(const QVector<DirectoryEntry> &entries, const std::vector<Expected> &expected)
{
    // An assertion rather than an expectation, so a shorter listing stops the function before
    // entries[i] reads past its end.
    ASSERT_EQ(entries.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(entries[i].isFolder, expected[i].isFolder);
        EXPECT_EQ(entries[i].isHidden, expected[i].isHidden);
        EXPECT_EQ(entries[i].isSymLink, expected[i].isSymLink);
    }
}

class DirectoryListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = env.root() + QStringLiteral("/Voc");
        // Extensions in three spellings of case, a hidden name, the near miss "x.lxdbx" and
        // "_first", whose '_' (0x5F) sorts after the letters only once names are upper-cased.
        for (const char *file : {"b.LXDB", "a.lxdb", "C.Lxdb", "notes.txt", ".hidden.lxdb", "x.lxdbx", "Photo.JPG", "_first.lxdb"})
            env.writeFile(QStringLiteral("Voc/") + QLatin1String(file), "x");
        QDir().mkpath(folder + QStringLiteral("/zeta"));
        // A folder whose name fits the pattern, so patterns pick folders as well as files.
        QDir().mkpath(folder + QStringLiteral("/Old.lxdb"));
        QDir().mkpath(env.root() + QStringLiteral("/elsewhere"));
        // A link to a folder outside the listed one; it must be reported both as a folder and as a
        // link.
        QFile::link(env.root() + QStringLiteral("/elsewhere"), folder + QStringLiteral("/Linked"));
        QFile::link(folder + QStringLiteral("/a.lxdb"), folder + QStringLiteral("/link.lxdb"));
    }

    TempEnvironment env;
    QString folder;
};

// Sorted as NTFS sorts, by the names' upper-case form.
TEST_F(DirectoryListingTest, PatternWithoutRegardToCaseSorted)
{
    // Upper-casing decides the order: ".HIDDEN" ('.' is 0x2E) comes first, "_FIRST.LXDB" ('_' is
    // 0x5F, past 'Z' at 0x5A) comes last, and "x.lxdbx" and "notes.txt" drop out.
    expectListing(listDirectory(folder, QStringLiteral("*.lxdb")), {
        {".hidden.lxdb", false, true, false},
        {"a.lxdb", false, false, false},
        {"b.LXDB", false, false, false},
        {"C.Lxdb", false, false, false},
        {"link.lxdb", false, false, true},
        {"Old.lxdb", true, false, false},
        {"_first.lxdb", false, false, false},
    });
}

TEST_F(DirectoryListingTest, EverythingWithLinkedFolderFlagged)
{
    // "LINK.LXDB" precedes "LINKED" because at the fifth character '.' (0x2E) is below 'E'.
    expectListing(listDirectory(folder), {
        {".hidden.lxdb", false, true, false},
        {"a.lxdb", false, false, false},
        {"b.LXDB", false, false, false},
        {"C.Lxdb", false, false, false},
        {"link.lxdb", false, false, true},
        {"Linked", true, false, true},
        {"notes.txt", false, false, false},
        {"Old.lxdb", true, false, false},
        {"Photo.JPG", false, false, false},
        {"x.lxdbx", false, false, false},
        {"zeta", true, false, false},
        {"_first.lxdb", false, false, false},
    });
}

TEST_F(DirectoryListingTest, MissingFolderIsEmpty)
{
    EXPECT_TRUE(listDirectory(env.root() + QStringLiteral("/missing")).isEmpty());
    // A path that names a file, not a folder, lists as empty too.
    EXPECT_TRUE(listDirectory(folder + QStringLiteral("/a.lxdb")).isEmpty());
}

TEST(DirectoryPatternTest, MatchesAsTheWindowsSearchDoes)
{
    struct Row { const char *name, *pattern; bool matches; };
    // "*.*" matches a name with no dot. The last row has no 'b', so it must fail, although the
    // many stars give the matcher many ways to split the name.
    const Row rows[] = {
        {"Photo.JPG", "*.jpg", true},
        {"photo.jpg", "*.JPG", true},
        {"photo.jpeg", "*.jpg", false},
        {"photo.jpg.bak", "*.jpg", false},
        {"x.jpg", "*.lxdb", false},
        {"noext", "*.*", true},
        {"noext", "*", true},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"Ärger.lxdb", "ä*.LXDB", true},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "*a*a*a*a*a*a*a*a*b", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.name) + " ~ " + row.pattern);
        EXPECT_EQ(matchesPattern(QString::fromUtf8(row.name), QString::fromUtf8(row.pattern)), row.matches);
    }
}

} // namespace

TEST_F(DirectoryListingTest, OnlyRegularFilesAndLinksToThemAreFiles)
{
    const QString odd = env.root() + QStringLiteral("/odd");
    ASSERT_TRUE(QDir().mkpath(odd));
    // One entry of each unusual kind, named by its kind's number with ".jpg", so each of them fits
    // the pattern.
    for (const unusual::Case &row : unusual::Cases)
        ASSERT_TRUE(unusual::make(odd + QStringLiteral("/%1.jpg").arg(int(row.kind)), row.kind)) << row.name;
    env.writeFile(QStringLiteral("odd/plain.jpg"), "x");
    ASSERT_TRUE(QFile::link(odd + QStringLiteral("/plain.jpg"), odd + QStringLiteral("/to plain.jpg")));
    // A dangling link also fits the pattern but reaches no regular file.
    ASSERT_TRUE(QFile::link(odd + QStringLiteral("/gone.jpg"), odd + QStringLiteral("/dangling.jpg")));
    QStringList files;
    for (const DirectoryEntry &entry : listDirectory(odd, QStringLiteral("*.jpg"))) {
        if (entry.isFile)
            files.append(entry.name);
    }
    // Only the plain file and the link to it remain, in listing order.
    EXPECT_EQ(files, (QStringList{QStringLiteral("plain.jpg"), QStringLiteral("to plain.jpg")}));
}
