#pragma once

#include "builder/textio/ImportText.h"

#include <QDialog>
#include <QTimer>

#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace builder {

// The import dialog: the file's text in an editable memo, the choice of the
// two forms and the separator. Proceed reads the memo's own lines (never the
// lines as they wrap on screen) into pairs(). A long text enters the memo in
// parts from the event loop, so the dialog shows, and Proceed works, at once;
// the first key or paste in the memo brings in the rest before it edits.
class TfImport : public QDialog
{
    Q_OBJECT

public:
    explicit TfImport(QWidget *parent = nullptr);

    void setText(const QString &text);
    // Whether the memo holds the whole text yet.
    bool textLoaded() const { return m_shownLines == m_lines.size(); }
    // The pairs of the memo's text in the chosen form.
    std::vector<ImportedPair> readPairs() const;
    const std::vector<ImportedPair> &pairs() const { return m_pairs; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tProcClick();
    void showMoreLines(qsizetype count);

    QPlainTextEdit *TntMemo1;
    QRadioButton *rStringByString;
    QRadioButton *rStringSeparator;
    QLineEdit *eSep;
    std::vector<ImportedPair> m_pairs;
    QStringList m_lines;   // the text's lines as loaded, while the memo is unedited
    qsizetype m_shownLines = 0;   // how many of them the memo holds
    QTimer m_loader;
};

} // namespace builder
