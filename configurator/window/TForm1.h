#pragma once

#include "configurator/window/ColorSchemePage.h"

#include "store/folders/DataFolders.h"
#include "store/settings/ConfigIni.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTabWidget;

namespace configurator {

class AboutPage;
class GeneralPage;
class VocabularyPage;

// The configurator's window: four pages over a row of buttons. It composes
// the pages, each of which loads and shows its own settings, and saves what
// they show.
class TForm1 : public QDialog
{
    Q_OBJECT

public:
    using Folders = store::Folders;   // both ending in '/'

    // The dialogs the window asks its questions with; tests give answers.
    using Dialogs = ColorSchemePage::Dialogs;
    static Dialogs standardDialogs();

    explicit TForm1(Folders folders, Dialogs dialogs = standardDialogs(), QWidget *parent = nullptr);
    ~TForm1() override;

    // Writes every setting the window shows; false (after the message) when a
    // file could not be written.
    bool SaveSettings();

    // Fills the pages not shown at first and starts the speech engine: after
    // the window's first picture, or earlier by whatever needs them. Runs once.
    void CompleteWindow();

    // The pages and buttons by their names, for the tests; all but
    // tsDataBase are made by CompleteWindow.
    QTabWidget *tsAbout = nullptr;
    GeneralPage *tsGeneral = nullptr;
    VocabularyPage *tsDataBase = nullptr;
    ColorSchemePage *tsColorScheme = nullptr;
    AboutPage *TabSheet1 = nullptr;
    QPushButton *bHelp = nullptr;
    QPushButton *bRunBPanel = nullptr;
    QPushButton *bPreview = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *bCansel = nullptr;

private:
    void buildButtons();

    void OKClick();
    void bPreviewClick();
    void bRunBPanelClick();
    void bHelpClick();

    Folders m_folders;
    Dialogs m_dialogs;
    store::ConfiguratorConfig m_config;   // as read when the window opened
    bool m_complete = false;
};

} // namespace configurator
