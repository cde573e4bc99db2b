#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

// The comma-text form of a string list, the form of every TSQLite result line.
// Items are separated by commas; an item holding a character with a code from
// 1 to 32, a double quote or a comma is enclosed in double quotes with inner
// double quotes doubled. A list of one empty item is written as "", so that it
// differs from the empty list. Decoding the encoding gives the list back.
namespace store {

QString EncodeCommaText(const QStringList &items);
QStringList DecodeCommaText(const QString &text);

// The same on bytes, for UTF-8 values that must stay byte for byte.
QByteArray EncodeCommaText(const QByteArrayList &items);
QByteArrayList DecodeCommaText(const QByteArray &text);

// Appends the encoding of items [0, count) of a C string array to out
// (a null pointer is an empty item); the row callback's allocation-free path.
void AppendCommaText(QByteArray &out, const char *const *items, int count);

} // namespace store
