#include "store/vocabulary/SqlLiteral.h"

#include <algorithm>
#include <cstring>

namespace store {

namespace {

constexpr char Apostrophe = '\'';

// Appends [p, end) with every apostrophe doubled and, when collapseRuns is
// set, every run of apostrophes first reduced to one.
void appendDoubled(QByteArray &out, const char *p, const char *end, bool collapseRuns)
{
    while (p < end) {
        const auto *quote = static_cast<const char *>(std::memchr(p, Apostrophe, size_t(end - p)));
        if (!quote) {
            out.append(p, end - p);
            return;
        }
        out.append(p, quote - p + 1).append(Apostrophe);
        p = quote + 1;
        if (collapseRuns) {
            while (p < end && *p == Apostrophe)
                ++p;
        }
    }
}

} // namespace

QByteArray EncloseInQuotes(const QByteArray &text, char quote)
{
    QByteArray result;
    result.reserve(text.size() + 2);
    result.append(quote).append(text).append(quote);
    return result;
}

QByteArray StripQuotes(const QByteArray &text, char quote)
{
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
            if (c == Apostrophe && i > 0 && text.at(i - 1) == Apostrophe)
                continue;
            collapsed.append(c);
        }
    } else {
        collapsed = text;
    }
    return StripQuotes(collapsed, Apostrophe);
}

void AppendPlainSqlLiteral(QByteArray &out, QByteArrayView bytes)
{
    out.append(Apostrophe);
    appendDoubled(out, bytes.begin(), bytes.end(), false);
    out.append(Apostrophe);
}

void AppendTextToSqlLiteral(QByteArray &out, QByteArrayView text)
{
    // The same result as PlainSqlLiteral(SqlLiteralToText(text)) in one pass:
    // once runs are collapsed, stripping one enclosing apostrophe at an end
    // drops the whole run there.
    const char *begin = text.begin();
    const char *end = text.end();
    const bool onlyApostrophes = !text.isEmpty() && std::all_of(begin, end, [](char c) { return c == Apostrophe; });
    out.append(Apostrophe);
    if (onlyApostrophes) {
        out.append("''");
    } else if (text.size() >= 2) {
        while (*begin == Apostrophe)
            ++begin;
        while (end[-1] == Apostrophe)
            --end;
        appendDoubled(out, begin, end, true);
    } else {
        out.append(text);
    }
    out.append(Apostrophe);
}

QByteArrayView StoredLiteralText(QByteArrayView text, QByteArray &buffer)
{
    if (text.isEmpty() || !std::memchr(text.data(), Apostrophe, size_t(text.size())))
        return text;
    buffer = SqlLiteralToText(text.toByteArray());
    return buffer;
}

QByteArray PlainSqlLiteral(const QByteArray &bytes)
{
    QByteArray result;
    result.reserve(bytes.size() + 2 + bytes.count(Apostrophe));
    AppendPlainSqlLiteral(result, bytes);
    return result;
}

QByteArray TextToSqlLiteral(const QByteArray &text)
{
    QByteArray result;
    result.reserve(text.size() + 8);
    AppendTextToSqlLiteral(result, text);
    return result;
}

} // namespace store
