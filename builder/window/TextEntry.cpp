#include "builder/window/TextEntry.h"

#include "builder/grid/GridRows.h"
#include "builder/grid/VocabularyGrid.h"
#include "platform/MessageBox.h"

#include <QLineEdit>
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
    if (m_maxLength >= 0 && input.size() > m_maxLength) {
        if (refused) {
            // The line edit is still inside its own change: the message waits for it to end.
            const qsizetype length = input.size();
            QTimer::singleShot(0, this, [this, length] {
                if (refused)
                    refused(length);
            });
        }
        return Invalid;
    }
    const qsizetype nul = input.indexOf(QChar(u'\0'));
    if (nul >= 0) {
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

void DescriptionMemo::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText() || !source->text().contains(QChar(u'\0'))) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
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
