/*
 * Input guards for the builder's text fields. LineTextValidator refuses text longer than its
 * limit, reporting it later through its optional refused callback, and removes NUL characters
 * while keeping the cursor in place. dropNulsFrom lifts a line edit's own length cap and gives it
 * such a validator. DescriptionMemo measures each typed, input-method or pasted insertion in UTF-8
 * against the vocabulary's description limit, then warns and drops any insertion that would pass
 * it. CellDelegate gives each grid cell's line editor a validator bounded by
 * VocabularyGrid::EditableCharacters that warns on a too-long paste.
 */
#include "builder/window/TextEntry.h"

#include "builder/grid/GridRows.h"
#include "builder/grid/VocabularyGrid.h"
#include "platform/MessageBox.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextCursor>
#include <QLocale>
#include <QMimeData>
#include <QTimer>

#include <limits>

namespace builder {

LineTextValidator::LineTextValidator(QObject *parent, qsizetype maxLength)
    : QValidator(parent)
    , m_maxLength(maxLength)
{
}

QValidator::State LineTextValidator::validate(QString &input, int &position) const
{
    // A negative limit means no limit. Returning Invalid makes the line edit keep its previous
    // text, so a too-long paste is refused whole.
    if (m_maxLength >= 0 && input.size() > m_maxLength) {
        if (refused) {
            // The line edit is still inside its own change: the message waits for it to end.
            const qsizetype length = input.size();
            // With the validator as context, the queued call is dropped if the validator is
            // destroyed first, and refused is checked again because it may have been cleared
            // meanwhile.
            QTimer::singleShot(0, this, [this, length] {
                if (refused)
                    refused(length);
            });
        }
        return Invalid;
    }
    const qsizetype nul = input.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        // Only NULs before the cursor move it: for "a\0b\0c" at position 4, two NULs lie before
        // it, so the cursor lands at 2, after "ab".
        const qsizetype before = input.left(position).count(QChar(u'\0'));
        input.remove(QChar(u'\0'));
        position -= int(before);
    }
    return Acceptable;
}

void dropNulsFrom(QLineEdit *edit)
{
    // The line edit's own 32,767 would cut a longer value read from a file.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new LineTextValidator(edit));
}

DescriptionMemo::DescriptionMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

QString refusedDescriptionText(qsizetype bytes)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("The description would take %1 bytes, more than the %2 a vocabulary keeps.\n"
                          "Nothing was added.")
        .arg(c.toString(qlonglong(bytes)), c.toString(store::vocabulary::MaxDescriptionBytes));
}

bool DescriptionMemo::fits(const QString &inserted)
{
    if (inserted.isEmpty())
        return true;
    // The plain text has one character per document position, so the
    // selection is taken from it with its line ends as they are saved.
    const QString text = toPlainText();
    const QTextCursor cursor = textCursor();
    const qsizetype start = cursor.selectionStart();
    const qsizetype selected = cursor.selectionEnd() - start;
    // The new size is the whole text minus the selection it replaces plus the insertion: "héllo"
    // (6 bytes) with "é" selected and "e" typed gives 6 - 2 + 1 = 5.
    const qsizetype bytes = text.toUtf8().size() - QStringView(text).sliced(start, selected).toUtf8().size()
                          + inserted.toUtf8().size();
    if (bytes <= store::vocabulary::MaxDescriptionBytes)
        return true;
    platform::showMessage(refusedDescriptionText(bytes), QStringLiteral("Warning"), platform::MessageIcon::Warning);
    return false;
}

void DescriptionMemo::keyPressEvent(QKeyEvent *event)
{
    // A paste goes through insertFromMimeData, which checks it.
    if (!isReadOnly() && event != QKeySequence::Paste) {
        // Return and Enter are measured as the "\n" they insert. Keys with no printable text, such
        // as arrows or Backspace, pass through unchecked.
        const bool lineEnd = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const QString text = event->text();
        const bool typed = lineEnd || (!text.isEmpty() && (text.front().isPrint() || text.front() == u'\t'));
        if (typed && !fits(lineEnd ? QStringLiteral("\n") : text)) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void DescriptionMemo::inputMethodEvent(QInputMethodEvent *event)
{
    // An empty commit string passes, since fits accepts empty insertions.
    if (!fits(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void DescriptionMemo::insertFromMimeData(const QMimeData *source)
{
    // The text is measured without its NULs, because that is what would be inserted.
    if (source && source->hasText() && !fits(withoutNulCharacters(source->text())))
        return;
    if (!source || !source->hasText() || !source->text().contains(QChar(u'\0'))) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The copy carries only plain text, so any other formats in the source are not inserted.
    QMimeData plain;
    plain.setText(withoutNulCharacters(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}

QString tooLongForCellText(qsizetype length)
{
    const QLocale c = QLocale::c();
    return QStringLiteral("The text is too long for a cell: %1 characters, a cell takes at most %2.\n"
                          "Nothing was pasted. Longer texts come in whole with File, Import from txt.")
        .arg(c.toString(qlonglong(length)), c.toString(qlonglong(VocabularyGrid::EditableCharacters)));
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Unbounded, so that the validator sees a paste whole and refuses
        // rather than the line edit cutting it without a word.
        line->setMaxLength(std::numeric_limits<int>::max());
        auto *validator = new LineTextValidator(line, VocabularyGrid::EditableCharacters);
        validator->refused = [](qsizetype length) {
            platform::showMessage(tooLongForCellText(length), QStringLiteral("Warning"),
                                  platform::MessageIcon::Warning);
        };
        line->setValidator(validator);
    }
    return editor;
}

} // namespace builder
