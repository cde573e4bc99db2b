#include "configurator/window/TForm1.h"

#include "configurator/settings/SettingsSave.h"
#include "configurator/vocabularies/VocabularyTreeView.h"
#include "configurator/window/AboutPage.h"
#include "configurator/window/FixedPlaces.h"
#include "configurator/window/GeneralPage.h"
#include "configurator/window/Launches.h"
#include "configurator/window/VocabularyPage.h"

#include "platform/FileDialog.h"
#include "platform/Launch.h"
#include "platform/MessageBox.h"
#include "store/folders/DataFolders.h"
#include "store/settings/ConfigIni.h"
#include "store/settings/LinksIni.h"
#include "store/settings/ThemesIni.h"
#include "store/settings/WriteFailure.h"
#include "widgets/firstpaint/AfterFirstPaint.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace configurator {

namespace {

// The page fills its tab's stand-in, its parent; the layout also shows it when
// the stand-in is on screen already.
template<typename Page>
Page *fillTab(Page *page)
{
    auto *layout = new QVBoxLayout(page->parentWidget());
    layout->setContentsMargins(QMargins());
    layout->addWidget(page);
    return page;
}

} // namespace

TForm1::Dialogs TForm1::standardDialogs()
{
    Dialogs d;
    d.schemeName = [](QWidget *parent) -> std::optional<QString> {
        bool ok = false;
        const QString name = QInputDialog::getText(parent, QStringLiteral("New color scheme"),
                                                   QStringLiteral("Please enter the name of a new color scheme:"),
                                                   QLineEdit::Normal, QString(), &ok);
        return ok ? std::optional<QString>(name) : std::nullopt;
    };
    d.color = [](QWidget *parent, const QColor &initial) -> std::optional<QColor> {
        QColorDialog dialog(initial, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedColor();
    };
    d.folder = [](QWidget *parent) -> std::optional<QString> {
        // Rooted at the desktop folder, no folder preselected.
        const QString folder = QFileDialog::getExistingDirectory(
            parent, QStringLiteral("Select a Directory"),
            QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
            QFileDialog::ShowDirsOnly | platform::fileDialogOptions());
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    };
    return d;
}

TForm1::TForm1(Folders folders, Dialogs dialogs, QWidget *parent)
    : QDialog(parent)
    , m_folders(std::move(folders))
    , m_dialogs(std::move(dialogs))
{
    setWindowTitle(windowCaption());
    setWindowIcon(QIcon::fromTheme(QStringLiteral("lexamore-configurator")));
    // Where the dialog face is missing, a face of its widths rather than the
    // wider default, so that the texts fit their places.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(587, 361);

    // The Vocabularies page is the one seen at first; the others stand in
    // empty until the window is completed.
    tsAbout = place(new QTabWidget(this), 7, 7, 575, 321);
    tsDataBase = new VocabularyPage(m_folders.dataFolder, m_folders.installFolder, tsAbout);
    tsAbout->addTab(new QWidget, QStringLiteral("General"));
    tsAbout->addTab(tsDataBase, QStringLiteral("Vocabularies"));
    tsAbout->addTab(new QWidget, QStringLiteral("Color Scheme"));
    tsAbout->addTab(new QWidget, QStringLiteral("About"));
    buildButtons();

    // Escape closes without saving whatever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);

    // The speech keys are taken only where an engine turns up.
    m_config = store::readConfiguratorConfig(store::configIniPath(m_folders.dataFolder), true);
    tsDataBase->load(m_config.activeBDList);
    tsAbout->setCurrentWidget(tsDataBase);
    tsDataBase->tvDataBase->setFocus();
    // The tree takes the keyboard whenever its page is shown; another page
    // needs the window complete.
    connect(tsAbout, &QTabWidget::currentChanged, this, [this](int) {
        if (tsAbout->currentWidget() == tsDataBase)
            tsDataBase->tvDataBase->setFocus();
        else
            CompleteWindow();
    });
    // The other pages, the speech engine's start (the slowest step) and the
    // font list follow the window's first picture.
    widgets::afterFirstPaint(this, [this] { CompleteWindow(); });
}

TForm1::~TForm1() = default;

void TForm1::CompleteWindow()
{
    if (m_complete)
        return;
    m_complete = true;
    // Each page is made in its tab's stand-in, so that it measures its texts
    // in the window's face.
    tsGeneral = fillTab(new GeneralPage(m_folders.installFolder, tsAbout->widget(0)));
    tsColorScheme = fillTab(new ColorSchemePage(m_dialogs, tsAbout->widget(2)));
    TabSheet1 = fillTab(new AboutPage(m_folders.installFolder, tsAbout->widget(3)));
    tsGeneral->load(m_config);
    tsColorScheme->load(
        store::readConfiguratorThemes(store::themesIniPath(m_folders.dataFolder), m_folders.installFolder));
}

void TForm1::buildButtons()
{
    bHelp = button(this, QStringLiteral("&Help"), 7, 334, 75, 23);
    bRunBPanel = button(this, QStringLiteral("Run B&Panel"), 86, 334, 98, 23);
    bPreview = button(this, QStringLiteral("&Preview"), 349, 334, 75, 23);
    OK = button(this, QStringLiteral("O&K"), 428, 334, 75, 23);
    bCansel = button(this, QStringLiteral("Cancel"), 507, 334, 75, 23);
    OK->setDefault(true);
    setTabOrder(tsAbout, OK);
    setTabOrder(OK, bCansel);
    setTabOrder(bCansel, bPreview);
    setTabOrder(bPreview, bHelp);
    setTabOrder(bHelp, bRunBPanel);

    connect(OK, &QPushButton::clicked, this, &TForm1::OKClick);
    connect(bCansel, &QPushButton::clicked, this, &QDialog::reject);
    connect(bPreview, &QPushButton::clicked, this, &TForm1::bPreviewClick);
    connect(bRunBPanel, &QPushButton::clicked, this, &TForm1::bRunBPanelClick);
    connect(bHelp, &QPushButton::clicked, this, &TForm1::bHelpClick);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TForm1::bHelpClick);
}

bool TForm1::SaveSettings()
{
    CompleteWindow();
    store::ConfiguratorConfigSave config;
    tsGeneral->saveInto(config);
    config.activeBDList = tsDataBase->activeList();
    const store::ConfiguratorThemesSave themes = tsColorScheme->saved();

    const SaveResult result = configurator::SaveSettings(m_folders.dataFolder, config, themes);
    if (result.saved())
        return true;
    platform::showMessage(store::writeFailureText(result.file, result.write), windowCaption(),
                          platform::MessageIcon::Error);
    return false;
}

void TForm1::OKClick()
{
    if (SaveSettings())
        accept();
}

void TForm1::bPreviewClick()
{
    if (SaveSettings())
        platform::startProgram(previewProgram(m_folders.installFolder), previewArguments());
}

void TForm1::bRunBPanelClick()
{
    if (SaveSettings())
        platform::startProgram(m_folders.installFolder + QLatin1String(store::names::Panel));
}

void TForm1::bHelpClick()
{
    store::openHelpPage(m_folders.installFolder, ConfiguratorHelp);
}

} // namespace configurator
