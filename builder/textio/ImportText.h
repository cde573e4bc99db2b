#pragma once

#include "builder/grid/GridRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace builder {

// A text file's bytes as text: a byte-order mark of UTF-16 LE, UTF-16 BE or
// UTF-8 says the encoding (the mark is not part of the text). Without one,
// NUL bytes on one side of nearly every pair say UTF-16 in that byte order;
// else the bytes are UTF-8 when they are mostly well-formed UTF-8 (a stray
// byte reads as U+FFFD), and Windows-1252 otherwise.
QString decodeImportText(const QByteArray &bytes);

// The text's own lines: they end at CR LF, CR, LF, U+2028 and U+2029 (the
// paragraph end of a text edit's raw text). A text that ends in a line end has
// no empty line after it.
QStringList splitTextLines(const QString &text);

// The text with each of its line ends (those above, CR LF as one) as a blank.
QString asOneLine(const QString &text);

// The text with every character below 33 removed at both ends.
QString trimControls(const QString &text);

struct ImportedPair
{
    QString word;
    QString translation;
};

// Reads pairs from lines, as the import dialog's two forms do.
class PairReader
{
public:
    explicit PairReader(const QStringList &lines) : m_lines(lines) {}

    // Word and translation on the next two non-empty lines (trimmed); false
    // when the lines run out first (a word without a translation is dropped).
    bool readLinePair();
    // The next non-empty line holding the separator, split at its first
    // occurrence, both sides trimmed; lines without it are skipped. An empty
    // separator is found in no line.
    bool readSeparatedPair(const QString &separator);

    const ImportedPair &pair() const { return m_pair; }
    int lineIndex() const { return m_lineIndex; }

private:
    const QStringList &m_lines;
    int m_lineIndex = 0;
    ImportedPair m_pair;
};

enum class ImportForm { LinePairs, Separated };

std::vector<ImportedPair> importPairs(const QStringList &lines, ImportForm form, const QString &separator = {});

// The grid's rows of imported pairs: every one marked "Yes", its texts
// without NUL characters.
GridRows importedRows(const std::vector<ImportedPair> &pairs);

} // namespace builder
