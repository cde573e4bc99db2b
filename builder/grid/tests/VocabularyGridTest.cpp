/*
 * Exercises VocabularyGrid and findRow through their public calls only. fill builds rows w1/t1
 * onward with marks taken from a letter string, texts joins each row's displayed mark and text,
 * and yesRows counts the stored marks so that activeCount() can be checked against them. Each test
 * starts from a fresh grid, and table-driven tests wrap each case in SCOPED_TRACE so a failure
 * names it.
 */
#include "builder/grid/GridFind.h"
#include "builder/grid/VocabularyGrid.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace builder;

namespace {

// Rows "w1".."wN" / "t1".."tN"; marks from a string of Y, N and blanks.
void fill(VocabularyGrid &grid, const char *marks)
{
    std::vector<GridRow> rows;
    for (int i = 0; marks[i]; ++i) {
        // Any character other than Y or N, a blank included, gives an Empty mark.
        const Mark mark = marks[i] == 'Y' ? Mark::Yes : marks[i] == 'N' ? Mark::No : Mark::Empty;
        rows.push_back({mark, QStringLiteral("w%1").arg(i + 1), QStringLiteral("t%1").arg(i + 1)});
    }
    grid.replaceRows(std::move(rows));
}

QString texts(const VocabularyGrid &grid)
{
    QStringList out;
    for (int row = 0; row < grid.rowCount(); ++row)
        out.append(grid.index(row, 0).data().toString() + QLatin1Char(':') + grid.index(row, 1).data().toString());
    return out.join(QLatin1Char(' '));
}

int yesRows(const VocabularyGrid &grid)
{
    int yes = 0;
    for (int row = 0; row < grid.wordCount(); ++row)
        yes += grid.rows().mark(row) == Mark::Yes;
    return yes;
}

} // namespace

TEST(VocabularyGridTest, StartsWithOneEmptyRowUntilTheFirstReset)
{
    VocabularyGrid grid;
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.activeCount(), 0);
    EXPECT_EQ(grid.index(0, 0).data().toString(), QString());
    // Not yet: the row's mark is Empty and the count 0.
    EXPECT_FALSE(grid.holdsOneEmptyActiveRow());
    // A toggle on that empty mark writes "Yes" and counts it.
    grid.toggleMark(0);
    EXPECT_EQ(grid.index(0, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(grid.activeCount(), 1);
    EXPECT_TRUE(grid.holdsOneEmptyActiveRow());
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Active"));
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Text"));
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Translation"));
}

TEST(VocabularyGridTest, CommandsKeepTheActiveCountInStepWithTheMarks)
{
    VocabularyGrid grid;
    QSignalSpy counters(&grid, &VocabularyGrid::countersChanged);
    fill(grid, "YNYYNYYNYNYN");   // 12 words, 7 marked Yes
    EXPECT_EQ(grid.wordCount(), 12);
    EXPECT_EQ(grid.activeCount(), 7);

    grid.toggleMark(0);
    grid.toggleMark(1);
    EXPECT_EQ(texts(grid).left(12), QStringLiteral("No:w1 Yes:w2"));
    // Row 0 went Yes to No and row 1 No to Yes, so the two toggles cancel out.
    EXPECT_EQ(grid.activeCount(), 7);

    // Five rows from the third: rows 3 to 7 go, and their four Yes marks.
    grid.deleteRows(2, 6);
    EXPECT_EQ(grid.wordCount(), 7);
    EXPECT_EQ(texts(grid), QStringLiteral("No:w1 Yes:w2 No:w8 Yes:w9 No:w10 Yes:w11 No:w12"));
    // Rows 3 to 7 were marked Y, Y, N, Y, Y, so 7 - 4 = 3.
    EXPECT_EQ(grid.activeCount(), 3);

    const int added = grid.addRecord();
    // The new row goes at the old word count, 7, and adds one to the count.
    EXPECT_EQ(added, 7);
    EXPECT_EQ(grid.index(added, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(grid.activeCount(), 4);

    grid.markAll(Mark::No);
    EXPECT_EQ(grid.activeCount(), 0);
    grid.markAll(Mark::Yes);
    // Eight rows: seven left by the deletion plus the one added.
    EXPECT_EQ(grid.activeCount(), 8);
    EXPECT_EQ(yesRows(grid), grid.activeCount());

    // Deleting every row leaves one fresh row marked Yes.
    grid.deleteRows(0, grid.wordCount() - 1);
    EXPECT_EQ(texts(grid), QStringLiteral("Yes:"));
    EXPECT_EQ(grid.activeCount(), 1);
    EXPECT_TRUE(grid.holdsOneEmptyActiveRow());
    // At least one emission each from fill, the two toggles, the first deletion, addRecord, the
    // two markAll calls, and the last deletion through its addRecord: eight.
    EXPECT_GE(counters.count(), 8);
}

TEST(VocabularyGridTest, SwapTwiceRestoresAndTheMarkIsNeverEditedAsText)
{
    VocabularyGrid grid;
    fill(grid, "YN");
    grid.swapColumns();
    EXPECT_EQ(grid.index(0, 1).data().toString(), QStringLiteral("t1"));
    EXPECT_EQ(grid.index(0, 2).data().toString(), QStringLiteral("w1"));
    // Swapping leaves the marks and their count alone.
    EXPECT_EQ(grid.activeCount(), 1);
    grid.swapColumns();
    EXPECT_EQ(texts(grid), QStringLiteral("Yes:w1 No:w2"));

    // Mark column: neither editable nor settable; a text column holding a short text is both.
    EXPECT_FALSE(grid.flags(grid.index(0, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(grid.flags(grid.index(0, 1)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(grid.setData(grid.index(0, 0), QStringLiteral("Maybe")));
    EXPECT_EQ(grid.index(0, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_TRUE(grid.setData(grid.index(1, 2), QStringLiteral("neu")));
    EXPECT_EQ(grid.rows().row(1).translation, QStringLiteral("neu"));
}

TEST(VocabularyGridTest, EditedTextsSurviveThePackingOfTheirStore)
{
    VocabularyGrid grid;
    fill(grid, "YYYY");
    const QString big(40000, QLatin1Char('x'));
    // setText writes the 40,000-character text though flags() would not offer it for editing; each
    // rewrite after the first leaves an old record of that size unused, so by the third round more
    // than 64 KiB and half the pool are dead and a pack runs inside the loop.
    for (int round = 0; round < 6; ++round) {
        grid.setText(1, 1, big + QString::number(round));
        grid.setText(2, 2, QString::fromUtf8("\xc3\xbc") + QString::number(round));
    }
    // Removing row 0 moves each later row up one, so the edited rows are now 0 and 1.
    grid.deleteRows(0, 0);
    EXPECT_EQ(grid.rows().text(0), big + QStringLiteral("5"));
    EXPECT_EQ(grid.rows().translation(1), QString::fromUtf8("\xc3\xbc" "5"));
    EXPECT_EQ(grid.rows().text(2), QStringLiteral("w4"));
    EXPECT_EQ(grid.rows().translation(0), QStringLiteral("t2"));
    grid.toggleMark(2);
    grid.swapColumns();
    EXPECT_EQ(grid.rows().translation(0), big + QStringLiteral("5"));
    EXPECT_EQ(grid.rows().text(2), QStringLiteral("t4"));
    EXPECT_EQ(grid.rows().mark(2), Mark::No);
    // Only row 2 was toggled, and the swap moved texts without touching marks.
    EXPECT_EQ(grid.rows().mark(1), Mark::Yes);
}

TEST(VocabularyGridTest, ACellShowsACutOfALongTextAndIsEditedOnlyWhereNoEditorWouldCutIt)
{
    // ShownCharacters is 1000 and EditableCharacters 32767, so 32 repetitions of shown plus 767
    // characters give exactly 32767 units, and one more character goes past the edit limit.
    const QString shown(VocabularyGrid::ShownCharacters, QLatin1Char('s'));
    const QString ellipsis(QChar(0x2026));
    const QString dog = QString::fromUtf8("\xf0\x9f\x90\x95");   // a pair of surrogates
    const QString threeBytes = QString::fromUtf8("\xe2\x82\xac");   // the euro sign
    const struct
    {
        const char *name;
        QString text;
        QString display;
        bool editable;
    } cases[] = {
        {"short", QStringLiteral("dog"), QStringLiteral("dog"), true},
        {"as long as a cell shows", shown, shown, true},
        {"one character longer", shown + QStringLiteral("x"), shown + ellipsis, true},
        {"a pair of surrogates across the cut", shown.chopped(1) + dog, shown.chopped(1) + ellipsis, true},
        {"three-byte characters", threeBytes.repeated(3000), threeBytes.repeated(1000) + ellipsis, true},
        {"as long as the line editor holds", shown.repeated(32) + QString(767, QLatin1Char('x')), shown + ellipsis,
         true},
        {"one character more", shown.repeated(32) + QString(768, QLatin1Char('x')), shown + ellipsis, false},
        {"as long in three-byte characters", threeBytes.repeated(32767), threeBytes.repeated(1000) + ellipsis, true},
        {"ten megabytes", QStringLiteral("abcdefghij").repeated(1 << 20), QStringLiteral("abcdefghij").repeated(100) + ellipsis,
         false},
    };
    // In the three-byte cases, 3000 characters decode only their first 3003 bytes, 1001
    // characters, and show 1000; 32767 of them are 98301 bytes, the most that is decoded to check
    // the edit limit, and still editable.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VocabularyGrid grid;
        // The brace list builds a std::vector<GridRow>, so the vector overload compacts it.
        grid.replaceRows({{Mark::Yes, c.text, c.text}});
        for (const int column : {VocabularyGrid::TextColumn, VocabularyGrid::TranslationColumn}) {
            const QModelIndex cell = grid.index(0, column);
            EXPECT_EQ(cell.data(Qt::DisplayRole).toString(), c.display);
            EXPECT_EQ(cell.data(Qt::EditRole).toString(), c.text);
            EXPECT_EQ(grid.flags(cell).testFlag(Qt::ItemIsEditable), c.editable);
        }
        // Both texts are equal, so after the swap the text must come back whole, however long.
        grid.swapColumns();
        EXPECT_EQ(grid.rows().row(0).text, c.text);
    }
}

TEST(VocabularyGridTest, AnEditDropsNulCharactersAndNothingElse)
{
    VocabularyGrid grid;
    fill(grid, "Y");
    const QChar nul(u'\0');
    // Leading, inner and trailing NULs go; the spaces, the apostrophe and the tab remain.
    EXPECT_TRUE(grid.setData(grid.index(0, 1), QString(nul) + QStringLiteral(" it's ") + nul + nul + QStringLiteral("a\tb ") + nul));
    // A text of NULs alone becomes empty.
    EXPECT_TRUE(grid.setData(grid.index(0, 2), QString(nul)));
    EXPECT_EQ(grid.rows().row(0).text, QStringLiteral(" it's a\tb "));
    EXPECT_EQ(grid.rows().row(0).translation, QString());
}

TEST(GridFindTest, FindsInEitherColumnBothWaysWithoutWrappingAndIgnoringCase)
{
    VocabularyGrid grid;
    grid.replaceRows({{Mark::Yes, QStringLiteral("first"), QStringLiteral("erste")},
                      {Mark::Yes, QStringLiteral("xabcx"), QStringLiteral("Zeichen")},
                      {Mark::No, QString::fromUtf8("\xce\xb1\xce\xb2\xce\xb3"), QStringLiteral("ABC")},   // αβγ
                      {Mark::Yes, QString::fromUtf8("\xd0\xa1\xd0\x9b\xd0\x9e\xd0\x92\xd0\x9e"), QString()},   // СЛОВО
                      {Mark::Yes, QString::fromUtf8("\xe4\xb8\xad\xe5\x9b\xbd"), QStringLiteral("x")}});  // 中国
    const int text = VocabularyGrid::TextColumn;
    const int trans = VocabularyGrid::TranslationColumn;
    struct Case
    {
        const char *name;
        const char *needle;
        int column;
        int current;
        FindDirection direction;
        int expected;
    } const cases[] = {
        {"substring without case", "ABC", text, 0, FindDirection::Next, 1},
        {"in translation", "abc", trans, 0, FindDirection::Next, 2},
        {"from before the first row", "first", text, -1, FindDirection::Next, 0},
        {"current row is skipped", "xabcx", text, 1, FindDirection::Next, -1},
        {"previous", "FIR", text, 3, FindDirection::Previous, 0},
        {"previous from the first row", "first", text, 0, FindDirection::Previous, -1},
        {"next from the last row", "x", trans, 4, FindDirection::Next, -1},
        {"Greek capitals", "\xce\x91\xce\x92", text, 0, FindDirection::Next, 2},           // ΑΒ
        {"Cyrillic lower case", "\xd1\x81\xd0\xbb\xd0\xbe\xd0\xb2\xd0\xbe", text, 0, FindDirection::Next, 3},
        {"another script is no match", "\xe6\x97\xa5\xe6\x9c\xac", text, -1, FindDirection::Next, -1},  // 日本
        {"empty needle", "", text, -1, FindDirection::Next, -1},
    };
    // "current row is skipped" and "next from the last row" find nothing only because the search
    // starts past currentRow, not at it; "previous" from row 3 walks rows 2, 1, 0.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findRow(grid, QString::fromUtf8(c.needle), c.column, c.current, c.direction), c.expected);
    }
}
