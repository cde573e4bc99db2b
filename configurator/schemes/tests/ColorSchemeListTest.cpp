/*
 * Unit tests of ColorSchemeList and of the Windows colour conversion. twoSchemes loads Night and
 * Day with distinct values and Day selected; the tests then check loading, adding with each
 * refusal, deleting, edits that reach only the selected record, and colour integers converted both
 * ways.
 */
#include "configurator/schemes/ColorSchemeList.h"

#include "platform/WinColor.h"

#include <gtest/gtest.h>

using namespace configurator;
using Field = ColorSchemeList::Field;
using AddResult = ColorSchemeList::AddResult;

namespace {

// The records list Alfa first, then ScreenColor, BgColor1, BgColor2, TextColor1 and TextColor2, so
// Day's TextColor1 is 9; CurScheme is given in lower case to show that the match ignores case.
ColorSchemeList twoSchemes()
{
    ColorSchemeList list;
    list.load({QStringLiteral("Night"), QStringLiteral("Day")},
              {{140, 1, 2, 3, 4, 5}, {200, 6, 7, 8, 9, 10}}, QStringLiteral("day"));
    return list;
}

} // namespace

TEST(ColorSchemeList, LoadSelectsCurSchemeWithoutRegardToCaseElseTheFirst)
{
    ColorSchemeList list = twoSchemes();
    EXPECT_EQ(list.selected(), 1);
    EXPECT_EQ(list.field(Field::TextColor1), 9);
    // No records at all: both names are padded with the defaults, and Dusk, which is not listed,
    // falls back to index 0.
    list.load({QStringLiteral("Night"), QStringLiteral("Day")}, {}, QStringLiteral("Dusk"));
    EXPECT_EQ(list.selected(), 0);
    // A listed scheme without a section has the defaults.
    EXPECT_EQ(list.current(), store::ConfiguratorSchemeDefaults);
    // With no names nothing can be selected, whatever CurScheme says.
    list.load({}, {}, QStringLiteral("Night"));
    EXPECT_FALSE(list.hasSelection());
}

TEST(ColorSchemeList, AddTrimsAndRefusesDuplicatesAndNamesThatBreakTheFile)
{
    struct Row
    {
        const char *name;
        AddResult expected;
    };
    const Row rows[] = {
        {"  Ocean\t", AddResult::Added}, {" \n ", AddResult::Empty},        {"", AddResult::Empty},
        {"night", AddResult::Duplicate},  {" DAY ", AddResult::Duplicate},  {"A;B", AddResult::ForbiddenCharacter},
        {"[x", AddResult::ForbiddenCharacter}, {"x]", AddResult::ForbiddenCharacter}, {"Nächte 'x'", AddResult::Added},
        // The file finds sections by the name without Unicode white space at
        // its ends, case folded: each of these would write Night's colours.
        {"  Night  ", AddResult::Duplicate}, {"Night\u00A0", AddResult::Duplicate},
        {"Night\u3000", AddResult::Duplicate}, {"\u3000Night", AddResult::Duplicate},
        {"\u2003NIGHT\t", AddResult::Duplicate}, {"Ni ght", AddResult::Added},
        {"main", AddResult::FileOwnSection}, {"\u00A0Main ", AddResult::FileOwnSection},
        {"Main street", AddResult::Added},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh list, so a name added by one row cannot make a later row a
        // duplicate.
        ColorSchemeList list = twoSchemes();
        EXPECT_EQ(list.add(QString::fromUtf8(row.name)), row.expected);
        if (row.expected == AddResult::Added) {
            EXPECT_EQ(list.names().size(), 3);
            // The name is stored trimmed; QString::trimmed gives the same result for each Added
            // row here.
            EXPECT_EQ(list.names().last(), QString::fromUtf8(row.name).trimmed());
            // Adding the stored name again must find its own section.
            EXPECT_EQ(list.add(list.names().last()), AddResult::Duplicate);
            EXPECT_EQ(list.selected(), 2);
            EXPECT_EQ(list.current(), store::ConfiguratorSchemeDefaults);
        } else {
            // A refused name leaves both the names and the Day selection as they were loaded.
            EXPECT_EQ(list.names(), twoSchemes().names());
            EXPECT_EQ(list.selected(), 1);
            // Every refusal but Empty has a message.
            EXPECT_EQ(addRefusalText(row.expected, QString()).isEmpty(), row.expected == AddResult::Empty);
        }
    }
}

TEST(ColorSchemeList, DeleteNeedsTwoSchemesAndSelectsTheFirst)
{
    ColorSchemeList list;
    list.load({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
              {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}}, QStringLiteral("B"));
    ASSERT_EQ(list.canDelete(), ColorSchemeList::DeleteCheck::Allowed);
    // B is removed; C's record, Alfa 3, moves from index 2 to 1, and the selection goes to A.
    list.removeSelected();
    EXPECT_EQ(list.names(), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(list.schemes().at(1).Alfa, 3) << "the records behind move up with their names";
    EXPECT_EQ(list.selected(), 0);
    // Removes A and leaves only C, so the next call is refused as the last scheme and changes
    // nothing.
    list.removeSelected();
    EXPECT_EQ(list.canDelete(), ColorSchemeList::DeleteCheck::LastScheme);
    list.removeSelected();
    EXPECT_EQ(list.names(), QStringList{QStringLiteral("C")});

    ColorSchemeList empty;
    EXPECT_EQ(empty.canDelete(), ColorSchemeList::DeleteCheck::NothingToDelete);
    // With no schemes and no selection each edit does nothing, and the first name added becomes
    // index 0.
    empty.removeSelected();
    empty.setField(Field::ScreenColor, 5);
    empty.setAlfa(100);
    EXPECT_TRUE(empty.schemes().isEmpty());
    EXPECT_EQ(empty.add(QStringLiteral("First")), AddResult::Added);
    EXPECT_EQ(empty.selected(), 0);
}

TEST(ColorSchemeList, EditsChangeOnlyTheSelectedScheme)
{
    ColorSchemeList list = twoSchemes();
    list.setField(Field::BgColor2, 255);
    list.setAlfa(250);
    // BgColor2 is the fourth value, so only that slot and Alfa of Day change, and Night stays as
    // loaded.
    EXPECT_EQ(list.schemes().at(1), (store::TColorScheme{250, 6, 7, 255, 9, 10}));
    EXPECT_EQ(list.schemes().at(0), (store::TColorScheme{140, 1, 2, 3, 4, 5}));
}

TEST(WindowsColours, ConvertAtTheDialogsEdge)
{
    struct Row
    {
        qint32 win;
        QColor color;
    };
    // The Windows value keeps red in its low byte and blue in its third, so 0x00336699 is red
    // 0x99, green 0x66 and blue 0x33.
    const Row rows[] = {
        {255, QColor(255, 0, 0)}, {65280, QColor(0, 255, 0)}, {16711680, QColor(0, 0, 255)},
        {16777215, QColor(255, 255, 255)}, {0, QColor(0, 0, 0)}, {0x00336699, QColor(0x99, 0x66, 0x33)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.win);
        EXPECT_EQ(platform::colorFromWin(row.win), row.color);
        // Each row is checked in both directions, so for these values each conversion must undo
        // the other.
        EXPECT_EQ(platform::winFromColor(row.color), row.win);
    }
}
