#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Turning texts into SQL string literals and back. All of them work on bytes;
// on UTF-8 text that is safe because the apostrophe byte never occurs inside a
// multi-byte sequence.
namespace store {

// quote + text + quote.
QByteArray EncloseInQuotes(const QByteArray &text, char quote);

// A text of fewer than two characters comes back unchanged; otherwise a leading
// quote is removed, then a trailing quote of what is left.
QByteArray StripQuotes(const QByteArray &text, char quote);

// Undoes a literal: every run of apostrophes becomes one, then one enclosing
// apostrophe is stripped at each end. Gives every stored text back unchanged.
QByteArray SqlLiteralToText(const QByteArray &text);

// The builder's literal: the text is first normalised by SqlLiteralToText (so
// that a text and its own literal give the same result), then its apostrophes
// are doubled and it is enclosed in apostrophes. The normalisation decides
// which apostrophes a stored word keeps: "'tis" is stored as "tis".
QByteArray TextToSqlLiteral(const QByteArray &text);

// A literal that keeps the bytes exactly: apostrophes doubled, enclosed in
// apostrophes, nothing else changed. For stored texts placed into a WHERE
// clause and for description pieces, which must come back byte for byte.
QByteArray PlainSqlLiteral(const QByteArray &bytes);

// The text TextToSqlLiteral's literal stores (SqlLiteralToText of the text),
// for a value bound instead of written as a literal: the text itself when it
// holds no apostrophe, else its normalised bytes, kept in buffer.
QByteArrayView StoredLiteralText(QByteArrayView text, QByteArray &buffer);

// TextToSqlLiteral and PlainSqlLiteral appended to a statement being built,
// without a copy of their own.
void AppendTextToSqlLiteral(QByteArray &out, QByteArrayView text);
void AppendPlainSqlLiteral(QByteArray &out, QByteArrayView bytes);

} // namespace store
