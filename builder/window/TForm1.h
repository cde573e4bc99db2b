#pragma once

#include "builder/document/VocabularyEditor.h"
#include "builder/grid/GridFind.h"
#include "builder/grid/VocabularyGrid.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QTabWidget;
class QTimer;
class QToolBar;

class QSessionManager;

namespace builder {

class GridView;
class TfImport;

// Where the builder finds its folders; both end in '/'.
struct BuilderFolders
{
    QString installFolder;
    QString dataFolder;
};

// The builder's main window: menus, tool bar, the Vocabulary and Description
// pages and the status bar. It routes events to the grid model and the editor.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(const BuilderFolders &folders, QWidget *parent = nullptr);

    // The start: opens the command line's vocabulary, or resets to a new one.
    void FormCreate(const QString &firstArgument);

    VocabularyGrid &grid() { return m_grid; }
    VocabularyEditor &editor() { return m_editor; }

    // The import of a chosen text file: read and split beside the window,
    // the dialog, then the pairs read into the grid's rows beside it too.
    void importFile(const QString &path);
    // Shows the import dialog; true when Proceed was pressed (tests press it themselves).
    std::function<bool(TfImport &dialog)> runImportDialog;
    // The export to a chosen file, written beside the window; says how it went.
    bool exportTo(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    QWidget *buildVocabularyPage();
    QWidget *buildDescriptionPage();

    void showCounters();
    void workStarted(const WorkProgress *progress);
    void showWorkProgress();
    void setCurrentCell(int row, int column);
    store::VocabularyDescription descriptionFields() const;
    void showDescriptionFields(const store::VocabularyDescription &description);
    void pageChanged(int index);
    bool closeStepFromCommand();
    void commitData(QSessionManager &manager);

    void New1Click();
    void OpenExecute();
    void Close1Click();
    void Save1Click();
    void SaveAs1Click();
    void tbbInsertClick();
    void tbbDeleteClick();
    void EmptyClick();
    void findClick(FindDirection direction);
    void Importfromtxt1Click();
    void Exporttotxt1Click();
    void Help2Click();
    void WebsiteClick();
    void Support1Click();
    void Openvocabularyfolder1Click();
    void About1Click();

    BuilderFolders m_folders;
    VocabularyGrid m_grid;
    VocabularyEditor m_editor;

    QTabWidget *TntPageControl1;
    GridView *gVoc;
    QLineEdit *strFind;
    QCheckBox *FindInTrans;
    QLineEdit *eShortDesc;
    QLineEdit *eName;
    QLineEdit *eEMail;
    QLineEdit *eURL;
    QPlainTextEdit *mDesc;
    QLabel *m_panels[3];
    QMenu *mVocabulary = nullptr;
    QAction *m_addAction = nullptr;
    QAction *m_deleteAction = nullptr;
    QPoint m_keptCell;   // column, row
    QProgressBar *m_workBar = nullptr;
    QTimer *m_workTimer = nullptr;
    QElapsedTimer m_workClock;
    const WorkProgress *m_work = nullptr;
    bool m_sessionEnds = false;   // the session manager ended the session
};

} // namespace builder
