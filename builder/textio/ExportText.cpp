#include "builder/textio/ExportText.h"

#include "builder/textio/ImportText.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QtEndian>

namespace builder {

namespace {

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
    QFile file(path);
    // Emptied only once it is known to be a regular file: a FIFO or a device
    // in its place is refused at once instead of waited on.
    if (!platform::openRegularFile(file, QIODevice::WriteOnly | QIODevice::Truncate, error))
        return false;
    const QByteArray bytes = exportBytes(rows);
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace builder
