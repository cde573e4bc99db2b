/*
 * Converts between raw bytes and SQL string literals delimited by apostrophes. PlainSqlLiteral
 * encloses the bytes and doubles each inner apostrophe. SqlLiteralToText reverses it by collapsing
 * apostrophe runs and then dropping one quote at each end. TextToSqlLiteral chains the two, so a
 * literal comes back in one form whether or not its apostrophes were already doubled.
 */
#include "SqlLiteral.h"

namespace store {

namespace {
constexpr char Apostrophe = '\'';
}

QByteArray EncloseInQuotes(const QByteArray &text, char quote)
{
    QByteArray result;
    result.reserve(text.size() + 2);
    result.append(quote).append(text).append(quote);
    return result;
}

QByteArray StripQuotes(const QByteArray &text, char quote)
{
    // Texts under two bytes come back unchanged. Otherwise each end loses one quote independently
    // of the other, so "'a" gives "a".
    if (text.size() < 2)
        return text;
    qsizetype begin = 0;
    qsizetype end = text.size();
    if (text.at(0) == quote)
        ++begin;
    if (end > begin && text.at(end - 1) == quote)
        --end;
    return text.mid(begin, end - begin);
}

QByteArray SqlLiteralToText(const QByteArray &text)
{
    // Deleting the first apostrophe of the first adjacent pair until none is
    // left is the same as collapsing every run of apostrophes to one.
    QByteArray collapsed;
    if (text.contains("''")) {
        collapsed.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char c = text.at(i);
            // Keeps only the first apostrophe of each run, so "'it''s'" becomes "'it's'".
            if (c == Apostrophe && i > 0 && text.at(i - 1) == Apostrophe)
                continue;
            collapsed.append(c);
        }
    } else {
        collapsed = text;
    }
    return StripQuotes(collapsed, Apostrophe);
}

QByteArray PlainSqlLiteral(const QByteArray &bytes)
{
    QByteArray result;
    // Two delimiters plus one extra byte per apostrophe: "it's" (4 bytes) becomes "'it''s'" (7
    // bytes).
    result.reserve(bytes.size() + 2 + bytes.count(Apostrophe));
    result.append(Apostrophe);
    for (const char c : bytes) {
        if (c == Apostrophe)
            result.append(Apostrophe);
        result.append(c);
    }
    result.append(Apostrophe);
    return result;
}

QByteArray TextToSqlLiteral(const QByteArray &text)
{
    return PlainSqlLiteral(SqlLiteralToText(text));
}

} // namespace store
