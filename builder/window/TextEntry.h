#pragma once

#include <QPlainTextEdit>
#include <QStyledItemDelegate>
#include <QValidator>

#include <functional>

class QLineEdit;

namespace builder {

// The text of a line edit as it may stand: NUL characters, which a vocabulary
// file cannot keep, are dropped whichever way they came in (typing, a paste,
// a drop, the selection's middle click). With a length bound, a change that
// would make the text longer is refused as a whole and said through
// refused(length), never cut.
class LineTextValidator : public QValidator
{
    Q_OBJECT

public:
    explicit LineTextValidator(QObject *parent = nullptr, qsizetype maxLength = -1);

    State validate(QString &input, int &position) const override;

    // Called after the refused change, outside the line edit's own handling.
    std::function<void(qsizetype length)> refused;

private:
    qsizetype m_maxLength;
};

// Drops NULs from a line edit's text as it is typed, pasted or set.
void dropNulsFrom(QLineEdit *edit);

// The multi-line description: what is pasted or dropped into it loses its
// NULs, and a key, paste, drop or input-method text that would make it longer
// than the bytes a vocabulary keeps of it is refused whole with a message
// (refusedDescriptionText), never cut.
class DescriptionMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DescriptionMemo(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Whether the text fits in place of the selection; says so when not.
    bool fits(const QString &inserted);
};

// The message of a refused addition that would make the description bytes long.
QString refusedDescriptionText(qsizetype bytes);

// The grid's in-place editor: a line edit that takes a text up to the length
// the grid edits in place and refuses a longer paste with a message saying
// how long texts come in; it drops NULs as the description fields do.
class CellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

// The message of a refused paste of length characters.
QString tooLongForCellText(qsizetype length);

} // namespace builder
