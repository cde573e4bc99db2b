/*
 * Checks the comma-text encoder and decoder in four ways: a table of lists with their exact
 * encodings, checked both ways for QString and UTF-8 byte lists; texts only another writer would
 * produce, checked by decoding alone; random lists that must survive an encode and a decode; and
 * the C-string appender, which must match the list encoding. The table shows the quoting rule: an
 * item is quoted only when it stands alone and is empty, or holds a blank, comma, double quote,
 * line break or tab, and a double quote inside is doubled.
 */
#include "store/vocabulary/CommaText.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace store;

namespace {

// One row of the table: text is what items must encode to, and decoding text must give items back.
struct EncodeCase
{
    const char *name;
    QStringList items;
    QString text;
};

} // namespace

TEST(CommaText, EncodesAndDecodesEachCase)
{
    // The empty list encodes to empty text, so a single empty item needs "\"\"" to stay apart from
    // it; two empty items need no quotes, because the comma alone shows there are two. Apostrophe,
    // semicolon and other characters the format gives no meaning stay unquoted.
    const EncodeCase cases[] = {
        {"empty list", {}, ""},
        {"one empty item", {""}, "\"\""},
        {"two empty items", {"", ""}, ","},
        {"empty item among others", {"a", "", "b"}, "a,,b"},
        {"plain items", {"Text1", "Text2", "Active"}, "Text1,Text2,Active"},
        {"blank", {"a b", "c"}, "\"a b\",c"},
        {"comma", {"a,b"}, "\"a,b\""},
        {"double quote", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"lone double quote", {"\""}, "\"\"\"\""},
        {"line break and tab", {"a\nb", "c\td"}, "\"a\nb\",\"c\td\""},
        {"leading and trailing blanks", {" a "}, "\" a \""},
        {"apostrophe and semicolon unquoted", {"it's;--%"}, "it's;--%"},
        {"any unicode unquoted", {QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"), QString::fromUtf8("\xd0\xb4\xd0\xb0")},
         QString::fromUtf8("\"caf\xc3\xa9 \xf0\x9f\x98\x80\",\xd0\xb4\xd0\xb0")},
    };
    for (const EncodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeCommaText(c.items), c.text);
        EXPECT_EQ(DecodeCommaText(c.text), c.items);
        // The byte overloads must give the UTF-8 of the QString results, so the two paths cannot
        // drift apart.
        QByteArrayList bytes;
        for (const QString &item : c.items)
            bytes.append(item.toUtf8());
        EXPECT_EQ(EncodeCommaText(bytes), c.text.toUtf8());
        EXPECT_EQ(DecodeCommaText(c.text.toUtf8()), bytes);
    }
}

TEST(CommaText, DecodesTextsNotWrittenByTheEncoder)
{
    // The decoder is lenient: blanks around items are skipped, a blank ends an unquoted item, an
    // unclosed quote runs to the end of the text, and text after a closing quote starts a new
    // item.
    const struct
    {
        const char *name;
        QString text;
        QStringList items;
    } cases[] = {
        {"blanks around items skipped", "  a ,  b  ", {"a", "b"}},
        {"blank ends an unquoted item", "a b", {"a", "b"}},
        {"trailing comma adds an empty item", "a,", {"a", ""}},
        {"leading comma gives an empty item", ",a", {"", "a"}},
        {"unclosed quote runs to the end", "\"a,b", {"a,b"}},
        {"text after a closing quote is a new item", "\"a\"b", {"a", "b"}},
        {"only blanks", "   ", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeCommaText(c.text), c.items);
    }
}

TEST(CommaText, RandomListsComeBackUnchanged)
{
    // Characters the format treats specially, weighted in among any Unicode.
    const QList<char16_t> special = {u' ', u',', u'"', u'\n', u'\r', u'\t', u'\x01', u'\x1f', u'\'', u'\x7f'};
    // A fixed seed, so that a failing round gets the same input on every run and the round number
    // in the message finds it.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 2000; ++round) {
        QStringList items;
        const int count = random.bounded(6);
        for (int i = 0; i < count; ++i) {
            QString item;
            const int length = random.bounded(8);
            for (int k = 0; k < length; ++k) {
                // Each character comes from one of three sources with equal odds: a special
                // character, a printable ASCII character from 0x21 to 0x7e (0x21 + at most 0x5d),
                // or any code point from 0xa0 up.
                switch (random.bounded(3)) {
                case 0: item += QChar(special.at(random.bounded(special.size()))); break;
                case 1: item += QChar(char16_t(0x21 + random.bounded(0x5e))); break;
                default: {
                    // Codes run from 0xa0 to 0x10ff9f; a surrogate cannot stand alone in UTF-16,
                    // so it is skipped, which only leaves that item one character shorter.
                    const char32_t code = 0xa0 + random.bounded(0x10ff00);
                    if (code < 0xd800 || code > 0xdfff)
                        item += QString::fromUcs4(&code, 1);
                }
                }
            }
            items.append(item);
        }
        const QString text = EncodeCommaText(items);
        ASSERT_EQ(DecodeCommaText(text), items) << "round " << round << ": " << text.toStdString();
        QByteArrayList bytes;
        for (const QString &item : items)
            bytes.append(item.toUtf8());
        ASSERT_EQ(DecodeCommaText(EncodeCommaText(bytes)), bytes) << "round " << round;
    }
}

TEST(CommaText, AppendFromCStringsMatchesTheListEncoding)
{
    // A null pointer encodes like an empty string: nothing between two commas, or "\"\"" when it
    // is the only item.
    const char *row[] = {"a b", nullptr, "x\"y", "", "plain"};
    QByteArray out = "prefix|";
    // The encoding is appended after what the buffer already holds; "prefix|" stays in front.
    AppendCommaText(out, row, 5);
    EXPECT_EQ(out, "prefix|\"a b\",,\"x\"\"y\",,plain");
    const char *single[] = {nullptr};
    QByteArray one;
    AppendCommaText(one, single, 1);
    EXPECT_EQ(one, "\"\"");
}
