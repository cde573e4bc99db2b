/*
 * Turns a string list into one line of comma-separated text and back, for QString and QByteArray
 * through the same templates, and writes the byte form straight from a C string array. An item is
 * quoted when it holds a code from 1 to 32, a double quote or a comma, and its inner quotes are
 * doubled. The decoder undoes this and skips codes 1 to 32 between items.
 */
#include "store/vocabulary/CommaText.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace store {

namespace {

// Code 0 is outside the range, so a NUL neither forces quotes nor is skipped as a blank.
constexpr bool isBlankOrControl(unsigned code) { return code >= 1 && code <= 32; }

template<typename Char>
constexpr unsigned codeOf(Char c)
{
    // Bytes are widened as unsigned, so a UTF-8 byte above 127 gives 128 to 255 and never falls in
    // the blank range.
    if constexpr (std::is_same_v<Char, QChar>)
        return c.unicode();
    else
        return static_cast<unsigned char>(c);
}

template<typename Text>
bool needsQuotes(const Text &item)
{
    for (const auto c : item) {
        const unsigned code = codeOf(c);
        if (isBlankOrControl(code) || code == '"' || code == ',')
            return true;
    }
    return false;
}

template<typename Text>
void appendItem(Text &out, const Text &item)
{
    if (!needsQuotes(item)) {
        out.append(item);
        return;
    }
    out.append('"');
    for (const auto c : item) {
        if (codeOf(c) == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

template<typename Text, typename List>
Text encode(const List &items)
{
    // One empty item would otherwise encode to nothing, which is also the encoding of the empty
    // list. An empty item among others is written as nothing between commas: ["a", ""] gives a,
    // with a trailing comma.
    if (items.size() == 1 && items.front().isEmpty())
        return Text("\"\"");
    Text out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendItem(out, items.at(i));
    }
    return out;
}

template<typename Text, typename List>
List decode(const Text &text)
{
    List items;
    const qsizetype n = text.size();
    qsizetype p = 0;
    const auto at = [&](qsizetype i) { return codeOf(text.at(i)); };
    const auto skipBlanks = [&] {
        while (p < n && isBlankOrControl(at(p)))
            ++p;
    };

    skipBlanks();
    while (p < n) {
        Text item;
        if (at(p) == '"') {
            // Runs to the closing quote; a missing one takes the rest.
            ++p;
            while (p < n) {
                if (at(p) == '"') {
                    if (p + 1 < n && at(p + 1) == '"') {
                        item.append(text.at(p));
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.append(text.at(p));
                ++p;
            }
        } else {
            const qsizetype begin = p;
            // A bare item ends at a comma or a blank, so a comma at p gives an empty item: ",a"
            // decodes to an empty item and then a.
            while (p < n && at(p) != ',' && !isBlankOrControl(at(p)))
                ++p;
            item = text.mid(begin, p - begin);
        }
        items.append(item);
        skipBlanks();
        if (p < n && at(p) == ',') {
            // The trailing empty item is added only when the comma is the very last character,
            // because the loop ends there. For example, ' a , "b""c",' decodes to a, b"c and an
            // empty item.
            if (p == n - 1)
                items.append(Text());
            ++p;
            skipBlanks();
        }
    }
    return items;
}

} // namespace

QString EncodeCommaText(const QStringList &items) { return encode<QString>(items); }
QStringList DecodeCommaText(const QString &text) { return decode<QString, QStringList>(text); }
QByteArray EncodeCommaText(const QByteArrayList &items) { return encode<QByteArray>(items); }
QByteArrayList DecodeCommaText(const QByteArray &text) { return decode<QByteArray, QByteArrayList>(text); }

void AppendCommaText(QByteArray &out, const char *const *items, int count)
{
    // Bytes that make an item quoted: 1 to 32, the double quote and the comma.
    static constexpr auto quoted = [] {
        std::array<bool, 256> table{};
        for (unsigned code = 1; code <= 32; ++code)
            table[code] = true;
        table['"'] = table[','] = true;
        return table;
    }();

    // A single null or empty item is written as "" for the same reason as in encode. A null item
    // among several adds nothing between its commas.
    if (count == 1 && (!items[0] || !*items[0])) {
        out.append("\"\"");
        return;
    }
    // Written through a pointer into room for the worst case (every byte a
    // double quote), then cut to what was written: no call per piece.
    qsizetype room = count;
    // The count leaves room for the commas, and each item's 2·len + 2 allows for every byte
    // doubled plus two quotes. One item a"b gets 1 + 8 = 9 bytes of room, and its written form
    // "a""b" takes 6.
    for (int i = 0; i < count; ++i)
        room += items[i] ? 2 * qsizetype(std::strlen(items[i])) + 2 : 0;
    const qsizetype start = out.size();
    out.resize(start + room);
    char *dst = out.data() + start;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            *dst++ = ',';
        const char *item = items[i];
        if (!item)
            continue;
        const char *p = item;
        while (*p && !quoted[static_cast<unsigned char>(*p)])
            ++p;
        if (!*p) {
            std::memcpy(dst, item, size_t(p - item));
            dst += p - item;
            continue;
        }
        *dst++ = '"';
        for (p = item; *p; ++p) {
            if (*p == '"')
                *dst++ = '"';
            *dst++ = *p;
        }
        *dst++ = '"';
    }
    // dst minus the data pointer is the whole new size, including the start bytes that out already
    // held.
    out.truncate(dst - out.constData());
}

} // namespace store
