/*
 * The builder's main window builds the menus, the toolbar, the grid page and the description page.
 * It wires them to the VocabularyEditor, which works on m_grid, through signals and through
 * callback members that read and fill the description page and ask for a save path. The commands
 * close the grid's in-place editor first, so the editor and the grid see what was typed, and then
 * call the editor or the grid. Long work started by the editor or by import and export reports
 * through a WorkProgress, which a timer polls into the status bar. An application-wide event
 * filter handles the find keys and Ctrl+Del, and notes the quit that marks the session's end for
 * closeEvent.
 */
#include "builder/window/TForm1.h"

#include "builder/document/VocabularyReader.h"
#include "builder/textio/ExportText.h"
#include "builder/textio/ImportFile.h"
#include "builder/textio/ImportText.h"
#include "builder/window/FileDialogs.h"
#include "builder/window/GridView.h"
#include "builder/window/MinimumOuterSize.h"
#include "builder/window/TextEntry.h"
#include "builder/window/TfAbout.h"
#include "builder/window/TfImport.h"
#include "platform/Launch.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "store/settings/LinksIni.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>

namespace builder {

namespace {

// The first filter alone is offered by the save dialog for vocabularies (see askSavePath), and
// both are offered by Open.
const QStringList VocabularyFilters = {QStringLiteral("Lexamore vocabularies files (*.lxdb *.LXDB)"),
                                       QStringLiteral("All files (*)")};
const QStringList TextFilters = {QStringLiteral("Text files (*.txt *.TXT)"), QStringLiteral("All files (*)")};
// The builder's page of the installed help: its Help, and the stand-in for web addresses no packager
// has filled in.
const QString BuilderHelpPage = QStringLiteral("builder.html");
// A save or an open shorter than this shows no progress.
constexpr qint64 ProgressDelayMs = 500;

// The desktop theme's icon of that name, or the style's standard pixmap when the theme has none.
QIcon themed(const char *name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

// A pointSize of zero or below keeps the label's own size and only makes it bold.
QLabel *boldLabel(const QString &text, int pointSize, QWidget *parent)
{
    auto *label = new widgets::PlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

} // namespace

TForm1::TForm1(const BuilderFolders &folders, QWidget *parent)
    : QMainWindow(parent)
    , m_folders(folders)
    , m_editor(m_grid, folders.dataFolder)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QLatin1String(ProgramTitle));
    setWindowIcon(QIcon::fromTheme(QStringLiteral("lexamore-builder")));
    setFont(QFont(QStringLiteral("Arial"), 8));

    // The menus come first, because pageChanged reads mVocabulary and the toolbar actions. The
    // vocabulary page must be built before the connects below, which use gVoc.
    buildMenus();
    TntPageControl1 = new QTabWidget(this);
    TntPageControl1->addTab(buildVocabularyPage(), QStringLiteral("Vocabulary  "));
    TntPageControl1->addTab(buildDescriptionPage(), QStringLiteral("Description  "));
    setCentralWidget(TntPageControl1);
    // This is connected after the tabs are added, so adding them calls no pageChanged; page 0 and
    // the enabled menus already agree at the start.
    connect(TntPageControl1, &QTabWidget::currentChanged, this, &TForm1::pageChanged);

    const int widths[] = {130, 130, 500};
    const QString designTexts[] = {QStringLiteral("Common words: 0"), QStringLiteral("Active words: 0"),
                                   QStringLiteral("Name: ")};
    // The three panels hold the word count, the active count and the path; their texts stand until
    // showCounters and pathShown replace them.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new widgets::PlainLabel(designTexts[i], this);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i]);
    }

    // A save or an open that lasts shows how far it has come; the window
    // paints meanwhile, and what the user types waits for the work's end.
    m_workBar = new QProgressBar(this);
    m_workBar->setObjectName(QStringLiteral("workProgress"));
    // A range of 0 to 1000 gives per-mille steps; showWorkProgress sets the range again on each
    // tick.
    m_workBar->setRange(0, 1000);
    m_workBar->setMaximumWidth(200);
    m_workBar->hide();
    statusBar()->addPermanentWidget(m_workBar);
    m_workTimer = new QTimer(this);
    // While work runs, the bar is refreshed every 100 ms.
    m_workTimer->setInterval(100);
    connect(m_workTimer, &QTimer::timeout, this, &TForm1::showWorkProgress);
    connect(&m_editor, &VocabularyEditor::workStarted, this, &TForm1::workStarted);
    // Clearing m_work makes a tick that is already queued show nothing.
    connect(&m_editor, &VocabularyEditor::workEnded, this, [this] {
        m_workTimer->stop();
        m_workBar->hide();
        m_work = nullptr;
    });

    // Through these callbacks the editor reads and fills the description page and asks for a save
    // path without knowing the widgets.
    m_editor.readDescription = [this] { return descriptionFields(); };
    m_editor.showDescription = [this](const store::VocabularyDescription &d) { showDescriptionFields(d); };
    m_editor.askSavePath = [this](const QString &folder) {
        return askSaveFile(this, folder, {VocabularyFilters.front()}, QStringLiteral("lxdb"));
    };
    connect(&m_editor, &VocabularyEditor::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_editor, &VocabularyEditor::pathShown, m_panels[2], &QLabel::setText);
    connect(&m_editor, &VocabularyEditor::currentCellRequested, this, &TForm1::setCurrentCell);
    connect(&m_grid, &VocabularyGrid::countersChanged, this, &TForm1::showCounters);
    connect(gVoc, &GridView::markToggleRequested, &m_grid, &VocabularyGrid::toggleMark);
    // An open or an import replaces the rows but keeps the current cell where it was.
    connect(&m_grid, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex cell = gVoc->currentIndex();
        m_keptCell = cell.isValid() ? QPoint(cell.column(), cell.row()) : QPoint();
    });
    connect(&m_grid, &QAbstractItemModel::modelReset, this, [this] {
        // The kept row is clamped to the last word: row 40 after an import of 10 rows becomes row
        // 9. With no words the row is -1 and the index is invalid.
        gVoc->setCurrentIndex(m_grid.index(std::min(m_keptCell.y(), m_grid.wordCount() - 1), m_keptCell.x()));
    });
    gVoc->setCurrentIndex(m_grid.index(0, VocabularyGrid::MarkColumn));

    // The window sees every key before the focused control, and the
    // application's quit, as which the session's end arrives.
    qApp->installEventFilter(this);
    // Before a logout, the session manager's request goes to commitData.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TForm1::commitData);

    // The outer minimum of 760×530 is kept by the filter; the inner size of 752×476 is only the
    // starting size.
    keepMinimumOuterSize(this, QSize(760, 530));
    resize(752, 476);
    // The window is centred on the primary screen's free area, using the frame size but never less
    // than the inner size.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), frameGeometry().size().expandedTo(size()));
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::buildMenus()
{
    const QStyle *s = style();
    const QIcon newIcon = themed("document-new", QStyle::SP_FileIcon, s);
    const QIcon openIcon = themed("document-open", QStyle::SP_DialogOpenButton, s);
    const QIcon saveIcon = themed("document-save", QStyle::SP_DialogSaveButton, s);
    const QIcon closeIcon = themed("document-close", QStyle::SP_DialogCloseButton, s);
    const QIcon addIcon = themed("list-add", QStyle::SP_FileDialogNewFolder, s);
    const QIcon deleteIcon = themed("list-remove", QStyle::SP_TrashIcon, s);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(newIcon, QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), this, &TForm1::New1Click);
    file->addAction(QStringLiteral("Import from txt"), this, &TForm1::Importfromtxt1Click);
    file->addAction(QStringLiteral("Export to txt"), this, &TForm1::Exporttotxt1Click);
    file->addAction(openIcon, QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                    &TForm1::OpenExecute);
    file->addAction(closeIcon, QStringLiteral("&Close"), this, &TForm1::Close1Click);
    file->addSeparator();
    file->addAction(saveIcon, QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), this, &TForm1::Save1Click);
    file->addAction(QStringLiteral("Save &As..."), this, &TForm1::SaveAs1Click);
    file->addSeparator();
    file->addAction(themed("folder-open", QStyle::SP_DirOpenIcon, s), QStringLiteral("Open vocabularies folder"), this,
                    &TForm1::Openvocabularyfolder1Click);
    file->addSeparator();
    file->addAction(themed("application-exit", QStyle::SP_DialogCloseButton, s), QStringLiteral("E&xit"), this,
                    &QWidget::close);

    mVocabulary = menuBar()->addMenu(QStringLiteral("Vocabulary"));
    // Insert adds a record. Ctrl+Del also passes through eventFilter, which decides whether the
    // shortcut fires or a text field keeps it.
    m_addAction = mVocabulary->addAction(addIcon, QStringLiteral("Add record"), QKeySequence(Qt::Key_Insert), this,
                                         &TForm1::tbbInsertClick);
    m_deleteAction = mVocabulary->addAction(deleteIcon, QStringLiteral("Delete record(s)"),
                                            QKeySequence(Qt::CTRL | Qt::Key_Delete), this, &TForm1::tbbDeleteClick);
    mVocabulary->addAction(QStringLiteral("Empty"), this, &TForm1::EmptyClick);
    mVocabulary->addSeparator();
    // Each grid command ends editing first, so a typed text reaches the grid before all marks or
    // columns change.
    mVocabulary->addAction(themed("emblem-default", QStyle::SP_DialogYesButton, s), QStringLiteral("Mark all as  ' &Yes'"),
                           this, [this] { gVoc->endEditing(); m_grid.markAll(Mark::Yes); });
    mVocabulary->addAction(themed("emblem-unreadable", QStyle::SP_DialogNoButton, s), QStringLiteral("Mark all as  ' &No'"),
                           this, [this] { gVoc->endEditing(); m_grid.markAll(Mark::No); });
    mVocabulary->addAction(themed("view-refresh", QStyle::SP_BrowserReload, s), QStringLiteral("&Swap columns"), this,
                           [this] { gVoc->endEditing(); m_grid.swapColumns(); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(themed("help-contents", QStyle::SP_DialogHelpButton, s), QStringLiteral("Help"),
                    QKeySequence(Qt::Key_F1), this, &TForm1::Help2Click);
    help->addAction(QStringLiteral("&About..."), this, &TForm1::About1Click);
    help->addSeparator();
    help->addAction(themed("go-home", QStyle::SP_DirHomeIcon, s), QStringLiteral("Home Page"), this,
                    &TForm1::WebsiteClick);
    help->addAction(themed("mail-send", QStyle::SP_MessageBoxInformation, s), QStringLiteral("Feedback"), this,
                    &TForm1::Support1Click);

    QToolBar *tools = addToolBar(QStringLiteral("Tools"));
    tools->setObjectName(QStringLiteral("ToolBar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools->addAction(newIcon, QStringLiteral("&New"), this, &TForm1::New1Click);
    tools->addAction(openIcon, QStringLiteral("&Open"), this, &TForm1::OpenExecute);
    tools->addAction(saveIcon, QStringLiteral("&Save"), this, &TForm1::Save1Click);
    tools->addAction(closeIcon, QStringLiteral("&Close"), this, &TForm1::Close1Click);
    tools->addSeparator();
    // These object names let pageChanged find the toolbar's Add and Delete by findChild and
    // disable them off the vocabulary page.
    QAction *add = tools->addAction(addIcon, QStringLiteral("Add"), this, &TForm1::tbbInsertClick);
    QAction *remove = tools->addAction(deleteIcon, QStringLiteral("Delete"), this, &TForm1::tbbDeleteClick);
    add->setObjectName(QStringLiteral("tbbInsert"));
    remove->setObjectName(QStringLiteral("tbbDelete"));
}

QWidget *TForm1::buildVocabularyPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TntTabSheet1"));
    gVoc = new GridView(page);
    gVoc->setObjectName(QStringLiteral("gVoc"));
    gVoc->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    gVoc->setModel(&m_grid);
    // The widths are set after setModel, because the header has columns only once a model is set.
    gVoc->setColumnWidth(VocabularyGrid::MarkColumn, 35);
    gVoc->setColumnWidth(VocabularyGrid::TextColumn, 304);
    gVoc->setColumnWidth(VocabularyGrid::TranslationColumn, 390);

    strFind = new QLineEdit(page);
    strFind->setObjectName(QStringLiteral("strFind"));
    // Enter in the find field searches forward, as Find Next does.
    connect(strFind, &QLineEdit::returnPressed, this, [this] { findClick(FindDirection::Next); });
    auto *findNext = new QPushButton(QStringLiteral("Find Next"), page);
    findNext->setObjectName(QStringLiteral("FindNext"));
    // With TabFocus, a click on the button does not take the focus from the grid or the find
    // field.
    findNext->setFocusPolicy(Qt::TabFocus);
    connect(findNext, &QPushButton::clicked, this, [this] { findClick(FindDirection::Next); });
    auto *findPrevious = new QPushButton(QStringLiteral("Previous"), page);
    findPrevious->setObjectName(QStringLiteral("FindPrevious"));
    findPrevious->setFocusPolicy(Qt::TabFocus);
    connect(findPrevious, &QPushButton::clicked, this, [this] { findClick(FindDirection::Previous); });
    FindInTrans = new QCheckBox(QStringLiteral(" Find In Translation"), page);
    FindInTrans->setObjectName(QStringLiteral("FindInTrans"));
    QFont bold = FindInTrans->font();
    bold.setBold(true);
    FindInTrans->setFont(bold);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(boldLabel(QStringLiteral("Find:"), 10, page));
    searchRow->addWidget(strFind, 1);
    searchRow->addWidget(findNext);
    searchRow->addWidget(findPrevious);
    searchRow->addWidget(FindInTrans);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(gVoc, 1);
    layout->addLayout(searchRow);
    return page;
}

QWidget *TForm1::buildDescriptionPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TntTabSheet2"));
    eShortDesc = new QLineEdit(page);
    eShortDesc->setObjectName(QStringLiteral("eShortDesc"));
    eName = new QLineEdit(page);
    eName->setObjectName(QStringLiteral("eName"));
    // The e-mail and web-site fields start with the NotAvailable text instead of empty.
    eEMail = new QLineEdit(QLatin1String(NotAvailable), page);
    eEMail->setObjectName(QStringLiteral("eEMail"));
    eURL = new QLineEdit(QLatin1String(NotAvailable), page);
    eURL->setObjectName(QStringLiteral("eURL"));
    for (QLineEdit *edit : {eShortDesc, eName, eEMail, eURL})
        dropNulsFrom(edit);
    mDesc = new DescriptionMemo(page);
    mDesc->setObjectName(QStringLiteral("mDesc"));
    mDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *shortBox = new QGroupBox(QStringLiteral("Short  description"), page);
    (new QVBoxLayout(shortBox))->addWidget(eShortDesc);
    auto *authorBox = new QGroupBox(QStringLiteral("Author Information"), page);
    auto *authorLayout = new QGridLayout(authorBox);
    authorLayout->addWidget(new widgets::PlainLabel(QStringLiteral("Autor name:"), authorBox), 0, 0);
    authorLayout->addWidget(new widgets::PlainLabel(QStringLiteral("E-mail:"), authorBox), 0, 1);
    authorLayout->addWidget(new widgets::PlainLabel(QStringLiteral(" Web-site:"), authorBox), 0, 2);
    authorLayout->addWidget(eName, 1, 0);
    authorLayout->addWidget(eEMail, 1, 1);
    authorLayout->addWidget(eURL, 1, 2);
    auto *descBox = new QGroupBox(QStringLiteral("Description"), page);
    (new QVBoxLayout(descBox))->addWidget(mDesc);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(shortBox);
    layout->addWidget(authorBox);
    layout->addWidget(descBox, 1);
    return page;
}

void TForm1::FormCreate(const QString &firstArgument)
{
    // The Vocabulary page is shown first, and with it the grid takes the focus.
    gVoc->setFocus();
    // With a path on the command line the vocabulary is opened; otherwise a new one is started
    // while the grid is hidden.
    if (!firstArgument.isEmpty()) {
        m_editor.openVoc(firstArgument);
        return;
    }
    gVoc->hide();
    m_editor.newVoc();
    gVoc->show();
}

void TForm1::showCounters()
{
    // Called on countersChanged and after an import; it sets the first two panels' texts.
    m_panels[0]->setText(QStringLiteral("Common words:%1").arg(m_grid.wordCount()));
    m_panels[1]->setText(QStringLiteral("Active words:%1").arg(m_grid.activeCount()));
}

void TForm1::workStarted(const WorkProgress *progress)
{
    // Nothing shows yet: showWorkProgress waits until the clock passes ProgressDelayMs.
    m_work = progress;
    m_workClock.start();
    m_workTimer->start();
}

void TForm1::showWorkProgress()
{
    // For work shorter than 500 ms the bar never appears.
    if (!m_work || m_workClock.elapsed() < ProgressDelayMs)
        return;
    const qint64 total = m_work->total.load(std::memory_order_relaxed);
    const qint64 done = m_work->done.load(std::memory_order_relaxed);
    // Work that cannot tell how far it is shows a busy bar.
    m_workBar->setRange(0, total > 0 ? 1000 : 0);
    m_workBar->setFormat(m_work->label + QStringLiteral(" %p%"));
    // Done is clamped to total and scaled to per-mille: 250 of 1000 lines gives 250, shown as
    // "Reading 25%". With a total of 0 the range 0..0 shows a busy bar.
    m_workBar->setValue(total > 0 ? int(std::min(done, total) * 1000 / total) : 0);
    m_workBar->show();
}

void TForm1::setCurrentCell(int row, int column)
{
    // The focus moves to the grid only when the vocabulary page shows and the grid is visible;
    // otherwise it stays where it is.
    if (TntPageControl1->currentIndex() == 0 && gVoc->isVisible())
        gVoc->setFocus();
    const QModelIndex cell = m_grid.index(row, column);
    gVoc->setCurrentIndex(cell);
    gVoc->scrollTo(cell);
}

store::VocabularyDescription TForm1::descriptionFields() const
{
    store::VocabularyDescription d;
    // Each field's text is read as it stands in its widget.
    d.description = mDesc->toPlainText();
    d.shortDescription = eShortDesc->text();
    d.author = eName->text();
    d.email = eEMail->text();
    d.url = eURL->text();
    return d;
}

void TForm1::showDescriptionFields(const store::VocabularyDescription &d)
{
    // NUL characters are removed before a text reaches the widgets.
    mDesc->setPlainText(withoutNulCharacters(d.description));
    eShortDesc->setText(withoutNulCharacters(d.shortDescription));
    eName->setText(withoutNulCharacters(d.author));
    eEMail->setText(withoutNulCharacters(d.email));
    eURL->setText(withoutNulCharacters(d.url));
}

void TForm1::pageChanged(int index)
{
    // Off the vocabulary page the Vocabulary menu, its actions and the toolbar's Add and Delete
    // are disabled. That includes m_deleteAction, which eventFilter checks for Ctrl+Del.
    const bool vocabularyPage = index == 0;
    for (QAction *action : mVocabulary->actions())
        action->setEnabled(vocabularyPage);
    mVocabulary->menuAction()->setEnabled(vocabularyPage);
    for (const char *name : {"tbbInsert", "tbbDelete"}) {
        if (auto *action = findChild<QAction *>(QLatin1String(name)))
            action->setEnabled(vocabularyPage);
    }
    if (vocabularyPage)
        gVoc->setFocus();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The application's Quit arrives before the windows close, so closeEvent knows that the
    // session is ending.
    if (watched == qApp && event->type() == QEvent::Quit)
        m_sessionEnds = true;
    const bool keyPress = event->type() == QEvent::KeyPress;
    // A key event that the focused widget leaves unhandled goes on to its parents and passes this
    // filter again for each one. Only the delivery to the focused widget counts, so F3 searches
    // once.
    if ((!keyPress && event->type() != QEvent::ShortcutOverride) || watched != QApplication::focusWidget())
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!keyPress) {
        // Only Ctrl+Del is handled here, with the keypad flag ignored and any other modifier
        // refusing the match.
        if (key->key() != Qt::Key_Delete || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier)
            return false;
        // In the cell editor Ctrl+Del deletes the word to the right, as in any
        // text; everywhere else, the search field included, it deletes records.
        if (gVoc->isEditor(widget)) {
            // Accepting the override sends Ctrl+Del to the editor as a key press, and not to the
            // delete shortcut.
            event->accept();
            return true;
        }
        // Returning true keeps the focused control from claiming the override, so the delete
        // action's shortcut fires. With the action disabled, the control keeps the key.
        return m_deleteAction->isEnabled();
    }
    // Both go on to the focused control afterwards.
    if (key->key() == Qt::Key_F && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
        && TntPageControl1->currentIndex() == 0) {
        strFind->setFocus();
    } else if (key->key() == Qt::Key_F3) {
        findClick(FindDirection::Next);
    }
    return false;
}

// The session's save before a logout: the question of the builder's own close,
// where the session manager lets the builder ask; Cancel keeps the session.
void TForm1::commitData(QSessionManager &manager)
{
    // The question is skipped while work runs, when there is nothing unsaved, or when the session
    // manager allows no dialog.
    if (m_editor.busy() || m_editor.isPristine() || !manager.allowsInteraction())
        return;
    gVoc->endEditing();
    // A close step that returns false cancels the logout; release then hands control back to the
    // session manager.
    if (!m_editor.closeStep())
        manager.cancel();
    manager.release();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // A close asked for while a save, an open, an import or an export runs waits for it to end: ask again then.
    if (m_editor.busy()) {
        event->ignore();
        return;
    }
    // At the session's end no question may be asked any more: unsaved words
    // that its save could not ask about are said on standard error.
    if (m_sessionEnds) {
        // Ending the edit lets a text that was only typed count as unsaved in the check below.
        gVoc->endEditing();
        if (!m_editor.isPristine())
            std::fprintf(stderr, "LxVBuilder: the session ended; unsaved changes to %s were lost\n",
                         qUtf8Printable(m_editor.fileName().isEmpty() ? QStringLiteral("a new vocabulary")
                                                                      : m_editor.fileName()));
        event->accept();
        return;
    }
    gVoc->endEditing();
    // The editor's close step decides; the window closes only when it returns true.
    if (m_editor.closeStep())
        event->accept();
    else
        event->ignore();
}

// The close step that New, Close, Open and Import share, after the grid's editor has been
// committed. It returns whether the command may go on.
bool TForm1::closeStepFromCommand()
{
    gVoc->endEditing();
    return m_editor.closeStep();
}

void TForm1::New1Click()
{
    // New and Close run only the editor's close step; whatever else they do happens inside it.
    closeStepFromCommand();
}

void TForm1::Close1Click()
{
    closeStepFromCommand();
}

void TForm1::OpenExecute()
{
    // The open dialog is shown only once the current vocabulary's close step has passed.
    if (!closeStepFromCommand())
        return;
    const std::optional<QString> path =
        askOpenFile(this, m_editor.vocabularyFolder(), VocabularyFilters, QStringLiteral("LXDB"));
    if (path)
        m_editor.openVoc(*path);
}

void TForm1::Save1Click()
{
    gVoc->endEditing();
    m_editor.save();
}

void TForm1::SaveAs1Click()
{
    gVoc->endEditing();
    m_editor.saveAs();
}

void TForm1::tbbInsertClick()
{
    gVoc->endEditing();
    // addRecord returns the new row, and the current cell moves to its text column.
    setCurrentCell(m_grid.addRecord(), VocabularyGrid::TextColumn);
}

void TForm1::tbbDeleteClick()
{
    gVoc->endEditing();
    const auto [top, bottom] = gVoc->selectedRowRange();
    // The top is -1 when there is neither a selection nor a current cell, and then nothing is
    // deleted.
    if (top < 0)
        return;
    m_grid.deleteRows(top, bottom);
    // The current row is clamped to the new last word: deleting rows 8 and 9 of 10 leaves 8 words,
    // so the current row is 7. The column is kept, or becomes 0 when there was none.
    const int row = std::min(top, m_grid.wordCount() - 1);
    gVoc->setCurrentIndex(m_grid.index(row, std::max(gVoc->currentIndex().column(), 0)));
}

void TForm1::EmptyClick()
{
    gVoc->endEditing();
    if (platform::showMessage(QStringLiteral("Do you want to delete all records?"), QStringLiteral("Confirm"),
                              platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        == platform::MessageAnswer::No)
        return;
    // Only an explicit No stops the reset; after it the current cell moves to row 0's text column.
    m_grid.reset();
    setCurrentCell(0, VocabularyGrid::TextColumn);
}

void TForm1::findClick(FindDirection direction)
{
    // An empty search text does nothing and leaves any open edit open.
    if (strFind->text().isEmpty())
        return;
    gVoc->endEditing();
    const int column = FindInTrans->isChecked() ? VocabularyGrid::TranslationColumn : VocabularyGrid::TextColumn;
    // The search starts from the current row in the direction given and returns -1 when no row
    // matches, which beeps.
    const int row = findRow(m_grid, strFind->text(), column, gVoc->currentIndex().row(), direction);
    if (row < 0) {
        QApplication::beep();
        return;
    }
    // The search leaves the keyboard focus where it is.
    const QModelIndex cell = m_grid.index(row, column);
    // ClearAndSelect leaves only the found cell selected, and the cell becomes current.
    gVoc->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    gVoc->scrollTo(cell);
}

void TForm1::Importfromtxt1Click()
{
    // The current vocabulary's close step runs before the import dialog. A cancelled file dialog
    // or a failed import still ends with the current cell at row 0 and the counters refreshed.
    if (!closeStepFromCommand())
        return;
    const std::optional<QString> path = askOpenFile(this, m_editor.vocabularyFolder(), TextFilters, QStringLiteral("txt"));
    if (path)
        importFile(*path);
    setCurrentCell(0, VocabularyGrid::TextColumn);
    showCounters();
}

void TForm1::importFile(const QString &path)
{
    // Reading, decoding and splitting a text of many megabytes, and then its
    // pairs, take seconds: both run beside the window, which paints and keeps
    // the user's input for their end.
    QString message;
    // The lines are filled inside the reading work; left empty, they mean that readImportFile
    // failed and the message says why.
    std::optional<TextLines> lines;
    WorkProgress reading;
    reading.label = QStringLiteral("Reading");
    m_editor.runLongWork(reading, [&] {
        if (std::optional<QString> text = readImportFile(path, &message))
            lines.emplace(std::move(*text));
    });
    if (!lines) {
        platform::showMessage(message, QStringLiteral("Error"), platform::MessageIcon::Error);
        return;
    }
    std::optional<ImportRequest> request;
    {
        TfImport dialog(this);
        dialog.setLines(std::move(*lines));
        // The moved-from optional is reset, so no second copy of the text is held while the dialog
        // runs.
        lines.reset();
        // When runImportDialog is set, it runs the dialog and decides acceptance in place of exec.
        if (runImportDialog ? runImportDialog(dialog) : dialog.exec() == QDialog::Accepted)
            request = dialog.request();
    }   // the memo's copy of the text goes before the pairs are read
    if (!request)
        return;
    WorkProgress importing;
    importing.label = QStringLiteral("Importing");
    // The total is the number of lines; importRows advances importing.done as it reads them, which
    // is the percentage the bar shows.
    importing.total = request->lines.size();
    GridRows rows;
    m_editor.runLongWork(importing, [&] {
        rows = importRows(request->lines, request->form, request->separator, &importing.done);
        // The request, and with it the lines, is freed inside the work, before the grid receives
        // the rows.
        request.reset();
    });
    // Otherwise the grid simply stays as it was, and nothing tells why.
    if (rows.empty()) {
        platform::showMessage(QStringLiteral("No word pairs were found in the text: nothing was imported."),
                              QStringLiteral("Information"), platform::MessageIcon::Information);
        return;
    }
    // replaceRows resets the model, so the kept current cell is restored and clamped by the reset
    // handlers in the constructor.
    m_grid.replaceRows(std::move(rows));
}

void TForm1::Exporttotxt1Click()
{
    gVoc->endEditing();
    // Replacing is confirmed only for a regular file at the path; a missing path needs no
    // question.
    const std::optional<QString> path = askSaveFile(this, m_editor.saveDialogFolder(), TextFilters, QStringLiteral("txt"));
    // Only a file is worth the question: anything else in its place is refused by the write.
    if (!path || (platform::pathKind(*path) == platform::PathKind::RegularFile && !confirmReplacing(*path)))
        return;
    exportTo(*path);
}

bool TForm1::exportTo(const QString &path)
{
    // The error is filled by writeExport and shown when the write fails. The return value says
    // whether the file was written.
    QString error;
    bool written = false;
    WorkProgress exporting;
    exporting.label = QStringLiteral("Exporting");
    // The grid is only read meanwhile: the window's input waits for the end.
    m_editor.runLongWork(exporting, [&] { written = writeExport(path, m_grid.rows(), &error); });
    if (!written) {
        platform::showMessage(error, QStringLiteral("Error"), platform::MessageIcon::Error);
        return false;
    }
    // Success is reported with the path in quotes.
    platform::showMessage(QStringLiteral("Saved to\"%1\"").arg(path), QStringLiteral("Information"),
                          platform::MessageIcon::Information);
    return true;
}

void TForm1::Help2Click()
{
    // Opens the builder's page of the installed help in the installation folder.
    store::openHelpPage(m_folders.installFolder, BuilderHelpPage);
}

void TForm1::WebsiteClick()
{
    // Home Page and Feedback open site paths through store::openWebPage, with the help page as its
    // last argument.
    store::openWebPage(m_folders.installFolder, store::LinksIni::Site::Home, QStringLiteral("/"), BuilderHelpPage);
}

void TForm1::Support1Click()
{
    store::openWebPage(m_folders.installFolder, store::LinksIni::Site::Home, QStringLiteral("/feedback/"),
                       BuilderHelpPage);
}

void TForm1::Openvocabularyfolder1Click()
{
    // A missing folder shows nothing, as on the desktop it was made for.
    const QString folder = m_editor.vocabularyFolder();
    // Only an existing folder is handed to the desktop.
    if (QFileInfo(folder).isDir())
        platform::openWithDesktop(folder);
}

void TForm1::About1Click()
{
    // The links are read from the installation folder each time the About box opens.
    const store::LinksIni links(m_folders.installFolder);
    TfAbout about(links.webPage(store::LinksIni::Site::Home, QStringLiteral("/"), BuilderHelpPage),
                  links.webPage(store::LinksIni::Site::Home, QStringLiteral("/about/"), BuilderHelpPage), this);
    about.exec();
}

} // namespace builder
