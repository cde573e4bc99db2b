#include "builder/window/TfImport.h"

#include "widgets/plaintext/PlainLabel.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace builder {

namespace {

// About what the memo shows on a screen, and then parts that each keep the
// event loop busy for 10 to 20 ms; a paragraph of the longest length is laid
// out in a few milliseconds.
constexpr qsizetype FirstParagraphs = 1000;
constexpr qsizetype FirstCharacters = 64 * 1024;
constexpr qsizetype PartParagraphs = 5000;
constexpr qsizetype PartCharacters = 256 * 1024;
constexpr qsizetype ParagraphLength = 4000;

// Whether a key may change the memo's text. Alt and Meta keys are the
// dialog's shortcuts (Alt+P presses Proceed); moving, selecting and copying
// change nothing.
bool mayEdit(const QKeyEvent *key)
{
    if (key->modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll))
        return false;
    switch (key->key()) {
    case Qt::Key_Escape:   // that only closes the dialog
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
        return false;
    default:
        return !(key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35);
    }
}

// The first of these that the text does not hold: a hooked arrow, else a
// character of the private use area.
QChar markNotIn(const QString &text)
{
    if (!text.contains(QChar(0x21AA)))
        return QChar(0x21AA);
    char16_t mark = 0xE000;
    while (mark < 0xF8FF && text.contains(QChar(mark)))
        ++mark;
    return QChar(mark);
}

// The memo's paragraphs as the text's lines: a paragraph that begins with the
// mark goes on the line before. The mark is no part of the text, wherever an
// edit has moved it.
QStringList joinContinuedLines(const QStringList &paragraphs, QChar mark)
{
    QStringList lines;
    for (QString paragraph : paragraphs) {
        const bool continued = paragraph.startsWith(mark) && !lines.isEmpty();
        paragraph.remove(mark);
        if (continued)
            lines.back() += paragraph;
        else
            lines.append(paragraph);
    }
    return lines;
}

} // namespace

TfImport::TfImport(QWidget *parent)
    : QDialog(parent)
    , TntMemo1(new QPlainTextEdit(this))
    , rStringByString(new QRadioButton(QStringLiteral("&String by string"), this))
    , rStringSeparator(new QRadioButton(QStringLiteral("String &with separator"), this))
    , eSep(new QLineEdit(QStringLiteral(" = "), this))
    , m_note(new widgets::PlainLabel(this))
{
    setWindowTitle(QStringLiteral("Import file"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("TfImport"));
    resize(600, 398);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    TntMemo1->setObjectName(QStringLiteral("TntMemo1"));
    TntMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TntMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TntMemo1->setMinimumSize(586, 321);
    rStringByString->setChecked(true);
    eSep->setObjectName(QStringLiteral("eSep"));
    rStringSeparator->setObjectName(QStringLiteral("rStringSeparator"));
    eSep->setEnabled(false);
    connect(rStringSeparator, &QRadioButton::toggled, eSep, &QLineEdit::setEnabled);
    m_loader.setSingleShot(true);
    m_loader.setInterval(0);
    connect(&m_loader, &QTimer::timeout, this, [this] { showMore(PartParagraphs, PartCharacters); });
    TntMemo1->installEventFilter(this);
    TntMemo1->viewport()->installEventFilter(this);

    auto *proceed = new QPushButton(QStringLiteral("&Proceed"), this);
    proceed->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    proceed->setLayoutDirection(Qt::RightToLeft);   // the picture right of the caption
    proceed->setDefault(true);
    proceed->setObjectName(QStringLiteral("tProc"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setLayoutDirection(Qt::RightToLeft);
    connect(proceed, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *separatorLabel = new widgets::PlainLabel(QStringLiteral("Separator"), this);
    auto *controls = new QGridLayout;
    controls->addWidget(rStringByString, 0, 0);
    controls->addWidget(separatorLabel, 0, 1);
    controls->addWidget(rStringSeparator, 1, 0);
    controls->addWidget(eSep, 1, 1);
    controls->setColumnStretch(2, 1);
    controls->addWidget(proceed, 1, 3);
    controls->addWidget(cancel, 1, 4);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(TntMemo1, 1);
    m_note->setObjectName(QStringLiteral("partShown"));
    m_note->setWordWrap(true);
    m_note->hide();
    layout->addWidget(m_note);
    layout->addLayout(controls);
}

void TfImport::setText(const QString &text)
{
    setLines(TextLines(text));
}

void TfImport::setLines(TextLines lines)
{
    // The memo holds one paragraph per line of the text, whatever ended it.
    m_lines = std::move(lines);
    m_nextLine = 0;
    m_nextOffset = 0;
    m_shown = 0;
    m_shownInPart = m_lines.text().size() > TfImport::MemoCharacters;
    m_mark = markNotIn(m_lines.text());
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    m_note->setText(QStringLiteral("The text is too long to edit here: its first %1 characters are shown, "
                                   "and Proceed imports all of its %2 lines.")
                        .arg(english.toString(TfImport::MemoCharacters), english.toString(m_lines.size())));
    m_note->setVisible(m_shownInPart);
    if (m_shownInPart)
        resize(size().expandedTo(minimumSizeHint()));   // room for the line below the memo
    // Loading is no step the user could undo, and an edit before the whole
    // text is in would be overtaken by the parts still to come (see eventFilter).
    TntMemo1->document()->setUndoRedoEnabled(false);
    TntMemo1->setReadOnly(true);
    showMore(FirstParagraphs, FirstCharacters);
    rStringByString->setChecked(true);
}

void TfImport::showAll()
{
    showMore(std::numeric_limits<qsizetype>::max(), std::numeric_limits<qsizetype>::max());
}

void TfImport::showMore(qsizetype paragraphs, qsizetype characters)
{
    const bool first = m_nextLine == 0 && m_nextOffset == 0;
    QString part;
    if (m_shownInPart)
        characters = std::min(characters, TfImport::MemoCharacters - m_shown);
    for (qsizetype count = 0; count < paragraphs && part.size() < characters && !textLoaded(); ++count) {
        if (m_nextLine > 0 || m_nextOffset > 0)
            part += QLatin1Char('\n');
        const QStringView line = m_lines.at(m_nextLine);
        qsizetype length = std::min(line.size() - m_nextOffset, ParagraphLength);
        if (m_nextOffset + length < line.size() && line.at(m_nextOffset + length - 1).isHighSurrogate())
            --length;   // a pair of surrogates stays in one paragraph
        if (m_nextOffset > 0)
            part += m_mark;
        part += line.sliced(m_nextOffset, length);
        m_nextOffset += length;
        if (m_nextOffset == line.size()) {
            ++m_nextLine;
            m_nextOffset = 0;
        }
    }
    if (first) {
        TntMemo1->setPlainText(part);
    } else {
        // Behind the memo's own cursor, which stays where it is.
        QTextCursor cursor(TntMemo1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(part);
    }
    m_shown += part.size();
    TntMemo1->document()->setModified(false);
    if (!textLoaded()) {
        m_loader.start();
        return;
    }
    // What is shown of a longer text is there to be read only.
    if (m_shownInPart)
        return;
    TntMemo1->document()->setUndoRedoEnabled(true);
    TntMemo1->setReadOnly(false);
}

bool TfImport::eventFilter(QObject *watched, QEvent *event)
{
    // Whatever may edit the memo brings in the rest of the text first, then
    // goes on to the memo, editable by then.
    if (!textLoaded()) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (mayEdit(static_cast<QKeyEvent *>(event)))
                showAll();
            break;
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::Drop:
            showAll();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)   // the selection's paste
                showAll();
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

TextLines TfImport::memoLines() const
{
    // The raw text keeps every character as typed (no-break spaces included)
    // and knows nothing of the wrapping on screen.
    return TextLines::fromLines(joinContinuedLines(splitTextLines(TntMemo1->document()->toRawText()), m_mark));
}

std::vector<ImportedPair> TfImport::readPairs() const
{
    // An unedited memo holds exactly the loaded lines: no need to read them back.
    const ImportForm form = rStringByString->isChecked() ? ImportForm::LinePairs : ImportForm::Separated;
    if (TntMemo1->document()->isModified())
        return importPairs(memoLines(), form, eSep->text());
    return importPairs(m_lines, form, eSep->text());
}

ImportRequest TfImport::request()
{
    m_loader.stop();
    ImportRequest request;
    request.form = rStringByString->isChecked() ? ImportForm::LinePairs : ImportForm::Separated;
    request.separator = eSep->text();
    request.lines = TntMemo1->document()->isModified() ? memoLines() : std::move(m_lines);
    m_lines = TextLines();
    m_nextLine = 0;
    m_nextOffset = 0;
    return request;
}

} // namespace builder
