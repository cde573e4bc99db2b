/*
 * Turns grid rows into the bytes of a text export, UTF-16 LE with a byte-order mark, and hands
 * them to platform::replaceFile, passing on its error text when that fails.
 */
#include "builder/textio/ExportText.h"

#include "builder/textio/ImportText.h"
#include "platform/FileReplace.h"

#include <QtEndian>

namespace builder {

namespace {

// Grows the buffer by two bytes per UTF-16 unit and writes the units in place, low byte first: "A"
// appends 41 00.
void appendUtf16Le(QByteArray &out, const QString &text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size() * 2);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), out.data() + at);
}

} // namespace

QByteArray exportBytes(const GridRows &rows)
{
    const QString separator = QString::fromLatin1(ExportSeparator);
    const QString lineEnd = QStringLiteral("\r\n");
    // FF FE, the UTF-16 LE byte-order mark, starts even an export with no rows.
    QByteArray out("\xFF\xFE");
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // A line end inside a text would split its pair in two on import.
        appendUtf16Le(out, asOneLine(rows.text(row)));
        appendUtf16Le(out, separator);
        appendUtf16Le(out, asOneLine(rows.translation(row)));
        appendUtf16Le(out, lineEnd);
    }
    return out;
}

bool writeExport(const QString &path, const GridRows &rows, QString *error)
{
    const platform::FileWriteResult written = platform::replaceFile(path, exportBytes(rows));
    if (!written.ok())
        *error = written.error;
    return written.ok();
}

} // namespace builder
