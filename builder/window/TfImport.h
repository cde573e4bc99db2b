#pragma once

#include "builder/textio/ImportText.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace builder {

// What Proceed asks for: the lines to read pairs from, in which form.
struct ImportRequest
{
    TextLines lines;
    ImportForm form = ImportForm::LinePairs;
    QString separator;
};

// The import dialog: the file's text in an editable memo, the choice of the
// two forms and the separator. Proceed closes it; request() then gives the
// memo's own lines (never the lines as they wrap on screen), which the main
// window reads into pairs beside its event loop. A long text enters the memo in
// parts from the event loop, so the dialog shows, and Proceed works, at once;
// the first key or paste in the memo brings in the rest before it edits. A
// very long line enters as several paragraphs, each one after the first
// beginning with a mark that joins it to the one before, as the memo lays
// out a paragraph whole and would take seconds over a line of a megabyte.
// A text of more than MemoCharacters is shown up to there, read-only, with
// a line that says so: a memo of millions of lines would take seconds and
// many times the text's memory.
class TfImport : public QDialog
{
    Q_OBJECT

public:
    explicit TfImport(QWidget *parent = nullptr);

    void setText(const QString &text);
    void setLines(TextLines lines);
    // Whether the memo holds all it shows of the text yet: the whole text, or
    // the part shown of a text too long to edit in it.
    bool textLoaded() const
    {
        return m_nextLine == m_lines.size() || (m_shownInPart && m_shown >= MemoCharacters);
    }
    static constexpr qsizetype MemoCharacters = 2 * 1024 * 1024;
    // The mark that begins a paragraph continuing the line before: a
    // character that the loaded text does not hold.
    QChar continuationMark() const { return m_mark; }
    // The pairs of the memo's text in the chosen form.
    std::vector<ImportedPair> readPairs() const;
    // The memo's lines and the chosen form; the loaded lines move out, so
    // this is for the dialog's end.
    ImportRequest request();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The memo's lines: the loaded ones while it is unedited.
    TextLines memoLines() const;
    void showMore(qsizetype paragraphs, qsizetype characters);
    void showAll();

    QPlainTextEdit *TntMemo1;
    QRadioButton *rStringByString;
    QRadioButton *rStringSeparator;
    QLineEdit *eSep;
    QLabel *m_note;   // says that a long text is shown in part
    TextLines m_lines;   // the text's lines as loaded, while the memo is unedited
    qsizetype m_nextLine = 0;   // the first line the memo does not hold whole yet
    qsizetype m_nextOffset = 0;   // how much of it the memo holds
    qsizetype m_shown = 0;        // characters given to the memo
    bool m_shownInPart = false;
    QChar m_mark;
    QTimer m_loader;
};

} // namespace builder
