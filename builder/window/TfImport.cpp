#include "builder/window/TfImport.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

namespace builder {

namespace {

// About what the memo shows on a screen, and then parts that each keep the
// event loop busy for 10 to 20 ms.
constexpr qsizetype FirstLines = 1000;
constexpr qsizetype PartLines = 5000;

} // namespace

TfImport::TfImport(QWidget *parent)
    : QDialog(parent)
    , TntMemo1(new QPlainTextEdit(this))
    , rStringByString(new QRadioButton(QStringLiteral("&String by string"), this))
    , rStringSeparator(new QRadioButton(QStringLiteral("String &with separator"), this))
    , eSep(new QLineEdit(QStringLiteral(" = "), this))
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
    eSep->setEnabled(false);
    connect(rStringSeparator, &QRadioButton::toggled, eSep, &QLineEdit::setEnabled);
    m_loader.setSingleShot(true);
    m_loader.setInterval(0);
    connect(&m_loader, &QTimer::timeout, this, [this] { showMoreLines(PartLines); });
    TntMemo1->installEventFilter(this);
    TntMemo1->viewport()->installEventFilter(this);

    auto *proceed = new QPushButton(QStringLiteral("&Proceed"), this);
    proceed->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    proceed->setLayoutDirection(Qt::RightToLeft);   // the picture right of the caption
    proceed->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel->setLayoutDirection(Qt::RightToLeft);
    connect(proceed, &QPushButton::clicked, this, &TfImport::tProcClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *separatorLabel = new QLabel(QStringLiteral("Separator"), this);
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
    layout->addLayout(controls);
}

void TfImport::setText(const QString &text)
{
    // The memo holds one paragraph per line of the text, whatever ended it.
    m_lines = splitTextLines(text);
    m_shownLines = 0;
    // Loading is no step the user could undo, and an edit before the whole
    // text is in would be overtaken by the parts still to come (see eventFilter).
    TntMemo1->document()->setUndoRedoEnabled(false);
    TntMemo1->setReadOnly(true);
    showMoreLines(FirstLines);
    rStringByString->setChecked(true);
}

void TfImport::showMoreLines(qsizetype count)
{
    const qsizetype end = std::min(m_lines.size(), m_shownLines + count);
    QString part;
    for (qsizetype i = m_shownLines; i < end; ++i) {
        if (i > 0)
            part += QLatin1Char('\n');
        part += m_lines.at(i);
    }
    if (m_shownLines == 0) {
        TntMemo1->setPlainText(part);
    } else {
        // Behind the memo's own cursor, which stays where it is.
        QTextCursor cursor(TntMemo1->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(part);
    }
    m_shownLines = end;
    TntMemo1->document()->setModified(false);
    if (!textLoaded()) {
        m_loader.start();
        return;
    }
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
            if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)   // that only closes the dialog
                showMoreLines(m_lines.size());
            break;
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::Drop:
            showMoreLines(m_lines.size());
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)   // the selection's paste
                showMoreLines(m_lines.size());
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::vector<ImportedPair> TfImport::readPairs() const
{
    // The raw text keeps every character as typed (no-break spaces included)
    // and knows nothing of the wrapping on screen.
    // An unedited memo holds exactly the loaded lines: no need to read them back.
    const QStringList lines = TntMemo1->document()->isModified() ? splitTextLines(TntMemo1->document()->toRawText())
                                                                 : m_lines;
    return rStringByString->isChecked() ? importPairs(lines, ImportForm::LinePairs)
                                        : importPairs(lines, ImportForm::Separated, eSep->text());
}

void TfImport::tProcClick()
{
    m_pairs = readPairs();
    accept();
}

} // namespace builder
