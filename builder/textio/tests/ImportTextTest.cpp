/*
 * Tests the text import path from bytes to pairs. It covers decoding (byte-order marks, the
 * unmarked UTF-16 guess, and UTF-8 against Windows-1252), cutting lines and trimming, and reading
 * pairs in both forms. It also checks that an export, read back through the same decode, split and
 * separated import a user's file takes, returns each row's texts. The helpers build UTF-16 bytes
 * by hand in either byte order, flatten pairs into one comparable string, and gather rows into
 * GridRows. Each table-driven test names its row with SCOPED_TRACE, so a failure says which case
 * broke.
 */
#include "builder/textio/ExportText.h"
#include "builder/textio/ImportText.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace builder;

namespace {

// Writes each UTF-16 code unit as two bytes, the high byte first for big-endian and the low byte
// first otherwise, with no mark; the cases that need a mark prepend it themselves. A character
// beyond the basic plane is already two units in a QString, so it goes out as two byte pairs. For
// example, 'c' (0x0063) little-endian gives 0x63 then 0x00.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        out.append(bigEndian ? high : low);
        out.append(bigEndian ? low : high);
    }
    return out;
}

// Joins the pairs as "[word|translation]" pieces with nothing between them, so a whole result
// compares as one string and empty sides stay visible: a pair with an empty word shows as "[|x]",
// and no pairs at all gives an empty string.
QString pairsText(const std::vector<ImportedPair> &pairs)
{
    QStringList out;
    for (const ImportedPair &p : pairs)
        out.append(QLatin1Char('[') + p.word + QLatin1Char('|') + p.translation + QLatin1Char(']'));
    return out.join(QString());
}

// Lets the tests write their rows as a vector literal and hand them on as the GridRows that
// exportBytes and writeExport take.
GridRows compact(const std::vector<GridRow> &rows)
{
    GridRows out;
    for (const GridRow &row : rows)
        out.append(row);
    return out;
}

} // namespace

// The cases also fix the edges. A mark with nothing after it decodes to an empty text. Undefined
// Windows-1252 bytes keep their own values as code points. One stray byte in mostly good UTF-8
// becomes U+FFFD while the rest stays UTF-8. A single well-formed sequence among other high bytes
// is not enough for UTF-8, so it is read byte by byte like its neighbours.
TEST(ImportTextTest, ByteOrderMarksAndTheGuessWithoutOne)
{
    const QString text = QString::fromUtf8("K\xc3\xa4se = cheese\r\n\xd0\xb4\xd0\xbe\xd0\xbc = \xf0\x9f\x8f\xa0");
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"UTF-16 LE", QByteArray("\xFF\xFE") + utf16(text, false), text},
        {"UTF-16 BE", QByteArray("\xFE\xFF") + utf16(text, true), text},
        {"UTF-8 with mark", QByteArray("\xEF\xBB\xBF") + text.toUtf8(), text},
        {"UTF-8 without mark", text.toUtf8(), text},
        {"Windows-1252", "K\xe4se \x80 \x93quoted\x94 \x9f", QString::fromUtf8("K\xc3\xa4se \xe2\x82\xac \xe2\x80\x9cquoted\xe2\x80\x9d \xc5\xb8")},
        {"undefined 1252 bytes", "a\x81\x8d" "b", QStringLiteral("a\u0081\u008db")},
        {"UTF-16 LE without a mark", utf16(text, false), text},
        {"UTF-16 BE without a mark", utf16(text, true), text},
        {"UTF-16 LE of one word", utf16(QStringLiteral("cat"), false), QStringLiteral("cat")},
        {"UTF-8 with one bad byte", QByteArray("caf\xc3\xa9 = \xff caf\xc3\xa9"),
         QString::fromUtf8("caf\xc3\xa9 = \xef\xbf\xbd caf\xc3\xa9")},
        {"Windows-1252 that happens to hold one UTF-8 sequence", "caf\xe9 \xc3\xa9 na\xefve",
         QString::fromUtf8("caf\xc3\xa9 \xc3\x83\xc2\xa9 na\xc3\xafve")},
        {"marks alone", "\xFF\xFE", QString()},
        {"empty", "", QString()},
    };
    // SCOPED_TRACE puts the case's name on any failure inside this loop iteration.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeImportText(c.bytes), c.expected);
    }
}

// Round-trips every script's text through unmarked UTF-16 in both byte orders; the one-word texts
// leave the guess very few byte pairs to count. Then the same scripts as UTF-8, ASCII of even
// length and Windows-1252 bytes must come back unchanged rather than as UTF-16. The second table
// takes its texts from the first by index (1 is the Cyrillic list, 6 the one Cyrillic word, 2, 3
// and 4 Greek, CJK and Korean), so reordering the first table changes the second.
TEST(ImportTextTest, UnmarkedUtf16IsRecognisedInEveryScriptAndOtherEncodingsAreNot)
{
    const struct
    {
        const char *name;
        QString text;
    } lists[] = {
        {"Latin", QStringLiteral("cat = Katze\r\ndog = Hund\r\n")},
        {"Cyrillic", QString::fromUtf8("\xd0\xba\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0|\xd1\x81\xd0\xbe\xd0\xb1\xd0\xb0\xd0\xba\xd0\xb0\n"
                                       "\xd0\xb4\xd0\xbe\xd0\xbc|\xd0\xbc\xd0\xb8\xd1\x80\n")},
        {"Greek", QString::fromUtf8("\xce\xb3\xce\xac\xcf\x84\xce\xb1 \xcf\x83\xce\xba\xcf\x8d\xce\xbb\xce\xbf\xcf\x82\r\n"
                                    "\xcf\x83\xcf\x80\xce\xaf\xcf\x84\xce\xb9\r\n")},
        {"CJK", QString::fromUtf8("\xe7\x8c\xab\n\xe7\x8a\xac\n\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\n"
                                  "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n")},
        {"Korean", QString::fromUtf8("\xea\xb3\xa0\xec\x96\x91\xec\x9d\xb4\n\xea\xb0\x9c\n")},
        {"mixed", QString::fromUtf8("cat = \xd0\xba\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0 = \xce\xb3\xce\xac\xcf\x84\xce\xb1 = "
                                    "\xe7\x8c\xab \xf0\x9f\x90\x88\r\n")},
        {"one Cyrillic word", QString::fromUtf8("\xd0\xba\xd0\xbe\xd1\x88\xd0\xba\xd0\xb0")},
        {"one Greek word", QString::fromUtf8("\xce\xb3\xce\xac\xcf\x84\xce\xb1")},
        {"one CJK word", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e")},
        {"one Latin word", QStringLiteral("cat")},
    };
    for (const auto &list : lists) {
        // Each text is tried in little-endian and then big-endian order, and the trace names both
        // the list and the order.
        for (const bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(list.name) + (bigEndian ? " BE" : " LE"));
            EXPECT_EQ(decodeImportText(utf16(list.text, bigEndian)), list.text);
        }
    }
    // Nothing of these may be taken for UTF-16, whatever their length.
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString text;
    } others[] = {
        {"Russian UTF-8", lists[1].text.toUtf8(), lists[1].text},
        {"one Russian UTF-8 word", lists[6].text.toUtf8(), lists[6].text},
        {"Greek UTF-8", lists[2].text.toUtf8(), lists[2].text},
        {"CJK UTF-8", lists[3].text.toUtf8(), lists[3].text},
        {"Korean UTF-8", lists[4].text.toUtf8(), lists[4].text},
        {"ASCII of even length", "abcd", QStringLiteral("abcd")},
        {"Windows-1252", "K\xe4se = cheese\r\n\xc0 la carte = \xe0 la carte\r\nna\xefve\r\n",
         QString::fromUtf8("K\xc3\xa4se = cheese\r\n\xc3\x80 la carte = \xc3\xa0 la carte\r\nna\xc3\xafve\r\n")},
        {"Windows-1252 capitals", "\xc0\xc1\xc2\xc3", QString::fromUtf8("\xc3\x80\xc3\x81\xc3\x82\xc3\x83")},
        {"Windows-1252 with the old end-of-file mark", "K\xe4se = cheese\r\n\x1a", QString::fromUtf8("K\xc3\xa4se = cheese\r\n\x1a")},
    };
    for (const auto &other : others) {
        SCOPED_TRACE(other.name);
        EXPECT_EQ(decodeImportText(other.bytes), other.text);
    }
}

// "\r\r\n" gives two empty lines: the lone CR ends one and CR LF ends the next as a single line
// end, with no empty line after the final end. An empty text gives no lines at all. trimControls
// drops the tab, the blanks and 0x01 at the ends but keeps the blank inside.
TEST(ImportTextTest, LinesEndAtEachLineEnd)
{
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\nb\rc\nd\u2028e\u2029f")),
              (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(splitTextLines(QStringLiteral("a\r\n\r\nb\n")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitTextLines(QStringLiteral("\r\r\n")), (QStringList{"", ""}));
    EXPECT_TRUE(splitTextLines(QString()).isEmpty());
    EXPECT_EQ(trimControls(QStringLiteral("\t x y \x01")), QStringLiteral("x y"));
    // A no-break space is a character of the text, not a blank to trim.
    EXPECT_EQ(trimControls(QStringLiteral("\u00a0x")), QStringLiteral("\u00a0x"));
}

// In LinePairs, lines that trim to nothing (blanks, tabs, 0x01) are skipped, and a last word left
// without a partner is dropped. In Separated, the separator must match exactly and with the same
// case, only its first occurrence splits, and the sides are trimmed while the separator is not: "c
// = d" split at "=" gives c and d.
TEST(ImportTextTest, BothFormsReadTheirPairs)
{
    const struct
    {
        const char *name;
        QStringList lines;
        ImportForm form;
        const char *separator;
        const char *expected;
    } cases[] = {
        {"two lines, empty ones skipped, last word dropped", {"cat", "", " Katze ", "dog"}, ImportForm::LinePairs, "",
         "[cat|Katze]"},
        {"two lines, blank and control lines skipped", {" \t", "a", "\x01", "b", "c", "d"}, ImportForm::LinePairs, "",
         "[a|b][c|d]"},
        {"separator splits at its first occurrence", {"a = b = c"}, ImportForm::Separated, " = ", "[a|b = c]"},
        {"separator is exact", {"a=b"}, ImportForm::Separated, " = ", ""},
        {"lines without it are skipped", {"title", "x = y", "", "note", "p = q"}, ImportForm::Separated, " = ",
         "[x|y][p|q]"},
        {"empty sides are kept", {"=only translation", "only word ="}, ImportForm::Separated, "=",
         "[|only translation][only word|]"},
        {"the separator is taken untrimmed", {"a=b", "c = d"}, ImportForm::Separated, "=", "[a|b][c|d]"},
        {"case counts", {"aXb", "cxd"}, ImportForm::Separated, "x", "[c|d]"},
        {"an empty separator finds nothing", {"a = b"}, ImportForm::Separated, "", ""},
        {"nothing at all", {}, ImportForm::LinePairs, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through the QStringList overload of importPairs; the separator and the expected
        // text are Latin-1 literals converted here.
        EXPECT_EQ(pairsText(importPairs(c.lines, c.form, QString::fromLatin1(c.separator))),
                  QString::fromLatin1(c.expected));
    }
}

// The exact byte checks show the export's form: a UTF-16 LE mark, then for each row "word ===
// translation" and CR LF, with the mark column not written at all. A Mark::No row writes the same
// line as a Mark::Yes row. The lengths 16 and 20 are given explicitly because the literals hold
// NUL bytes, where a plain char pointer would end.
TEST(ExportTextTest, WritesUtf16LittleEndianLinesThatImportReadsBack)
{
    EXPECT_EQ(asOneLine(QStringLiteral("a\r\nb\rc\nd\u2028e\u2029f")), QStringLiteral("a b c d e f"));
    EXPECT_EQ(exportBytes(compact({GridRow{Mark::Yes, {}, {}}})), QByteArray("\xFF\xFE \0=\0=\0=\0 \0\r\0\n\0", 16));
    EXPECT_EQ(exportBytes(compact({GridRow{Mark::No, QStringLiteral("a"), QString::fromUtf8("\xe2\x82\xac")}})),
              QByteArray("\xFF\xFE" "a\0 \0=\0=\0=\0 \0\xac\x20\r\0\n\0", 20));

    // The rows cover quotes and a comma, a near miss of the separator ("a == b"), text after the
    // separator in a translation, and line breaks of each kind inside both texts.
    const std::vector<GridRow> rows = {
        {Mark::Yes, QStringLiteral("it's"), QStringLiteral("\"es ist\", ja")},
        {Mark::No, QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"), QString::fromUtf8("\xf0\x9f\x90\x95 = dog")},
        {Mark::Yes, QStringLiteral("a == b"), QStringLiteral("c")},
        {Mark::Yes, QStringLiteral("two\r\nlines"), QStringLiteral("line\nbreaks\u2028three")},
    };
    // A line end inside a text comes back as a blank, the pair whole.
    const auto shown = [](const QString &text) { return asOneLine(text); };
    // The temporary folder and the file in it are removed when the test ends.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.txt"));
    QString error;
    ASSERT_TRUE(writeExport(file, compact(rows), &error)) << error.toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The file is read back exactly as a user's import reads it: decodeImportText, then
    // splitTextLines, then the separated form at "===".
    const std::vector<ImportedPair> back =
        importPairs(splitTextLines(decodeImportText(in.readAll())), ImportForm::Separated, QStringLiteral("==="));
    // Equal counts show that each exported row became exactly one line, even for the row whose
    // texts held line breaks.
    ASSERT_EQ(back.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].word, shown(rows[i].text));
        EXPECT_EQ(back[i].translation, shown(rows[i].translation));
    }

    // A file inside a missing folder cannot be written: writeExport returns false and fills the
    // error text.
    EXPECT_FALSE(writeExport(dir.filePath(QStringLiteral("missing/out.txt")), compact(rows), &error));
    EXPECT_FALSE(error.isEmpty());
}
