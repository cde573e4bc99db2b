#pragma once

#include "builder/textio/ImportText.h"

#include <QDialog>

#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace builder {

// The import dialog: the file's text in an editable memo, the choice of the
// two forms and the separator. Proceed reads the memo's own lines (never the
// lines as they wrap on screen) into pairs().
class TfImport : public QDialog
{
    Q_OBJECT

public:
    explicit TfImport(QWidget *parent = nullptr);

    void setText(const QString &text);
    // The pairs of the memo's text in the chosen form.
    std::vector<ImportedPair> readPairs() const;
    const std::vector<ImportedPair> &pairs() const { return m_pairs; }

private:
    void tProcClick();

    QPlainTextEdit *TntMemo1;
    QRadioButton *rStringByString;
    QRadioButton *rStringSeparator;
    QLineEdit *eSep;
    std::vector<ImportedPair> m_pairs;
    QStringList m_lines;   // the text's lines as loaded, while the memo is unedited
};

} // namespace builder
