#pragma once

#include "builder/grid/GridRows.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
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

// A text and its own lines (cut as splitTextLines cuts them), held once:
// each line is a view into the text, so that a text of millions of lines
// takes little more than the text itself.
class TextLines
{
public:
    TextLines() = default;
    explicit TextLines(QString text);
    // The lines joined by LF, for lines given one by one.
    static TextLines fromLines(const QStringList &lines);

    qsizetype size() const { return qsizetype(m_starts.size()); }
    QStringView at(qsizetype line) const
    {
        return QStringView(m_text).sliced(m_starts[size_t(line)], m_lengths[size_t(line)]);
    }
    const QString &text() const { return m_text; }
    QStringList toList() const;

private:
    QString m_text;
    std::vector<quint32> m_starts;
    std::vector<quint32> m_lengths;
};

// The text with each of its line ends (those above, CR LF as one) as a blank.
QString asOneLine(const QString &text);

// The text with every character below 33 removed at both ends.
QString trimControls(const QString &text);
QStringView trimControls(QStringView text);

struct ImportedPair
{
    QString word;
    QString translation;
};

// Reads pairs from lines, as the import dialog's two forms do.
class PairReader
{
public:
    explicit PairReader(const TextLines &lines) : m_lines(lines) {}

    // Word and translation on the next two non-empty lines (trimmed); false
    // when the lines run out first (a word without a translation is dropped).
    bool readLinePair();
    // The next non-empty line holding the separator, split at its first
    // occurrence, both sides trimmed; lines without it are skipped. An empty
    // separator is found in no line.
    bool readSeparatedPair(const QString &separator);

    // The pair found, as views into the lines.
    QStringView word() const { return m_word; }
    QStringView translation() const { return m_translation; }
    ImportedPair pair() const { return {m_word.toString(), m_translation.toString()}; }
    qsizetype lineIndex() const { return m_lineIndex; }

private:
    const TextLines &m_lines;
    qsizetype m_lineIndex = 0;
    QStringView m_word;
    QStringView m_translation;
};

enum class ImportForm { LinePairs, Separated };

std::vector<ImportedPair> importPairs(const TextLines &lines, ImportForm form, const QString &separator = {});
std::vector<ImportedPair> importPairs(const QStringList &lines, ImportForm form, const QString &separator = {});

// The pairs of the lines straight into the grid's rows (marked "Yes", without
// NUL characters), with no list of pairs in between; linesDone, when given,
// follows the lines read.
GridRows importRows(const TextLines &lines, ImportForm form, const QString &separator = {},
                    std::atomic<qint64> *linesDone = nullptr);

} // namespace builder
