/*
 * Checks the SQL string-literal helpers. TextToSqlLiteral first normalises apostrophes as
 * SqlLiteralToText does, then doubles and encloses; PlainSqlLiteral only doubles and encloses, so
 * it keeps every byte. StripQuotes and EncloseInQuotes handle one quote at each end, and
 * AppendTextToSqlLiteral appends the same literal to a buffer. storedBy gives what SQL stores for
 * a literal, so each case checks the stored text as well as the spelling.
 */
#include "store/vocabulary/SqlLiteral.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace store;

namespace {

struct LiteralCase
{
    const char *name;
    QByteArray given;
    QByteArray literal;
    QByteArray stored;
};

// What SQL stores for a well-formed string literal.
QByteArray storedBy(const QByteArray &literal)
{
    // Drops the enclosing quotes and turns each doubled apostrophe into one; the literal must have
    // at least its two quotes.
    QByteArray inner = literal.mid(1, literal.size() - 2);
    return inner.replace("''", "'");
}

} // namespace

TEST(SqlLiteral, MakesTheLiteralAndTheStoredTextOfEachCase)
{
    // Leading and trailing apostrophes are dropped and inner runs become one: "a''''b" normalises
    // to "a'b", doubled to "a''b", enclosed as "'a''b'". A text of apostrophes only becomes one
    // apostrophe, "''''".
    const LiteralCase cases[] = {
        {"inner apostrophe", "it's", "'it''s'", "it's"},
        {"leading apostrophe dropped", "'tis", "'tis'", "tis"},
        {"trailing apostrophe dropped", "dogs'", "'dogs'", "dogs"},
        {"run becomes one", "a''b", "'a''b'", "a'b"},
        {"long run becomes one", "a''''b", "'a''b'", "a'b"},
        {"enclosed text", "'abc'", "'abc'", "abc"},
        {"single apostrophe", "'", "''''", "'"},
        {"two apostrophes", "''", "''''", "'"},
        {"four apostrophes", "''''", "''''", "'"},
        {"apostrophe then x", "'x", "'x'", "x"},
        {"empty", "", "''", ""},
        {"no apostrophe", "plain", "'plain'", "plain"},
        {"utf-8 kept", "l\xc3\xa9t\xc3\xa9's", "'l\xc3\xa9t\xc3\xa9''s'", "l\xc3\xa9t\xc3\xa9's"},
        {"other quotes untouched", "\"q\";--%", "'\"q\";--%'", "\"q\";--%"},
    };
    for (const LiteralCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray literal = TextToSqlLiteral(c.given);
        EXPECT_EQ(literal, c.literal);
        EXPECT_EQ(storedBy(literal), c.stored);
        // The literal of a literal is the literal again, except for the empty
        // text's: '' reads as a single apostrophe.
        if (!c.given.isEmpty()) {
            EXPECT_EQ(SqlLiteralToText(literal), c.stored);
            EXPECT_EQ(TextToSqlLiteral(literal), literal);
        }
        // A stored text comes back unchanged.
        EXPECT_EQ(SqlLiteralToText(c.stored), c.stored);
    }
}

TEST(SqlLiteral, StripQuotesLeavesShortTextsAndRemovesOneQuoteAtEachEnd)
{
    // A one-character text is left as it is even when it is the quote; from two characters on, a
    // quote is removed from each end separately, so "'''" keeps its middle one.
    EXPECT_EQ(StripQuotes("'", '\''), "'");
    EXPECT_EQ(StripQuotes("x", '\''), "x");
    EXPECT_EQ(StripQuotes("", '\''), "");
    EXPECT_EQ(StripQuotes("''", '\''), "");
    EXPECT_EQ(StripQuotes("'''", '\''), "'");
    EXPECT_EQ(StripQuotes("\"ab\"", '"'), "ab");
    EXPECT_EQ(StripQuotes("ab'", '\''), "ab");
    EXPECT_EQ(StripQuotes("'ab", '\''), "ab");
    EXPECT_EQ(EncloseInQuotes("ab", '"'), "\"ab\"");
    EXPECT_EQ(EncloseInQuotes("", '\''), "''");
}

TEST(SqlLiteral, PlainLiteralKeepsEveryByte)
{
    // Apostrophes at the ends and doubled ones are kept, as is a byte that is not a whole UTF-8
    // character.
    for (const QByteArray &text : {QByteArray("'"), QByteArray("'a''b'"), QByteArray("x'"), QByteArray(""),
                                  QByteArray("\xc3")}) {
        SCOPED_TRACE(text.toStdString());
        const QByteArray literal = PlainSqlLiteral(text);
        EXPECT_TRUE(literal.startsWith('\'') && literal.endsWith('\''));
        EXPECT_EQ(storedBy(literal), text);
    }
}

TEST(SqlLiteral, OnePassLiteralEqualsTheDefinition)
{
    // The definition: normalise with SqlLiteralToText, then double and enclose.
    QRandomGenerator random(7);
    // The apostrophe is listed twice, so half the characters drawn are apostrophes and runs of
    // them come up often.
    const char alphabet[] = {'\'', '\'', 'a', 'b'};
    for (int round = 0; round < 5000; ++round) {
        QByteArray text;
        const int length = random.bounded(9);
        for (int i = 0; i < length; ++i)
            text.append(alphabet[random.bounded(4)]);
        ASSERT_EQ(TextToSqlLiteral(text), PlainSqlLiteral(SqlLiteralToText(text))) << text.constData();
        QByteArray appended = "x";
        // The text is appended after "x", which stays in front.
        AppendTextToSqlLiteral(appended, text);
        ASSERT_EQ(appended, "x" + TextToSqlLiteral(text));
    }
}
