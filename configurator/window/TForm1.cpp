#include "configurator/window/TForm1.h"

#include "configurator/settings/GeneralSettings.h"
#include "configurator/settings/SettingsSave.h"
#include "configurator/vocabularies/DescriptionPane.h"
#include "configurator/vocabularies/VocabularyTree.h"
#include "configurator/vocabularies/VocabularyTreeView.h"
#include "configurator/window/Launches.h"

#include "platform/FileDialog.h"
#include "platform/Launch.h"
#include "platform/MessageBox.h"
#include "platform/WinColor.h"
#include "store/folders/DataFolders.h"
#include "store/settings/ConfigIni.h"
#include "store/settings/LinksIni.h"
#include "store/settings/ThemesIni.h"
#include "store/settings/WriteFailure.h"
#include "store/speech/Speech.h"
#include "widgets/linklabel/LinkLabel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace configurator {

namespace {

const QString Caption = QStringLiteral("Lexamore Tutor Screensaver Configurator");
const QString ConfiguratorHelp = QStringLiteral("configurator.html");

template<typename W>
W *place(W *widget, int x, int y, int width = -1, int height = -1)
{
    if (width < 0) {
        widget->adjustSize();
        widget->move(x, y);
    } else {
        widget->setGeometry(x, y, width, height);
    }
    return widget;
}

// A label of a fixed place that still shows its whole text where the face
// drawn is wider than the one the place was measured for.
QLabel *widened(QLabel *label)
{
    const int needed = label->sizeHint().width();
    if (needed > label->width())
        label->resize(needed, label->height());
    return label;
}

QLabel *label(QWidget *parent, const QString &text, int x, int y, bool bold = false)
{
    auto *l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return place(l, x, y);
}

QPushButton *button(QWidget *parent, const QString &text, int x, int y, int width, int height)
{
    return place(new QPushButton(text, parent), x, y, width, height);
}

// The range also limits what can be typed (a length limit would cut a
// value set from the file, such as 100 in a field of two characters).
QSpinBox *spin(QWidget *parent, int min, int max, int value)
{
    auto *s = new QSpinBox(parent);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QIcon redTriangle()
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(220, 0, 0));
    painter.drawPolygon(QPolygonF({QPointF(3, 1), QPointF(11, 6), QPointF(3, 11)}));
    return QIcon(picture);
}

QString colorStyle(const QColor &background, const QColor &text)
{
    return QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid #808080; }")
        .arg(background.name(), text.name());
}

LinkLabel *aboutLink(QWidget *parent, const QString &text, int x, int y, int width)
{
    auto *link = new LinkLabel(text, parent);
    QFont f = link->font();
    f.setBold(true);
    f.setUnderline(true);
    f.setPixelSize(13);
    link->setFont(f);
    place(link, x, y, width, 16);
    widened(link);
    return link;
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
    setWindowTitle(Caption);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("lexamore-configurator")));
    // Where the dialog face is missing, a face of its widths rather than the
    // wider default, so that the texts fit their places.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(587, 361);

    tsAbout = place(new QTabWidget(this), 7, 7, 575, 321);
    auto *tsGeneral = new QWidget;
    auto *tsDataBase = new QWidget;
    auto *tsColorScheme = new QWidget;
    auto *TabSheet1 = new QWidget;
    tsAbout->addTab(tsGeneral, QStringLiteral("General"));
    tsAbout->addTab(tsDataBase, QStringLiteral("Vocabularies"));
    tsAbout->addTab(tsColorScheme, QStringLiteral("Color Scheme"));
    tsAbout->addTab(TabSheet1, QStringLiteral("About"));
    buildVocabularyPage(tsDataBase);
    buildButtons();

    // Escape closes without saving whatever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QDialog::reject);

    FormCreate();
    tsAbout->setCurrentWidget(tsDataBase);
    tvDataBase->setFocus();
}

void TForm1::CompleteWindow()
{
    if (m_complete)
        return;
    m_complete = true;
    buildGeneralPage(tsAbout->widget(0));
    buildSchemePage(tsAbout->widget(2));
    buildAboutPage(tsAbout->widget(3));
    // Children made after their page was shown are shown by hand.
    for (int i = 0; i < tsAbout->count(); ++i) {
        if (tsAbout->widget(i)->isVisible()) {
            for (QWidget *child : tsAbout->widget(i)->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                child->show();
        }
    }
    LoadGeneralSettings(m_config);
    LoadSpeechSettings();
    LoadColorSchemes();
}

void TForm1::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // Only the Vocabularies page is seen at first: the other pages, the
    // speech engine's start (the slowest step) and the font list follow the
    // window's first picture. Whatever needs them earlier (a page shown, a
    // save) completes the window then.
    if (!m_completeScheduled) {
        m_completeScheduled = true;
        QTimer::singleShot(0, this, &TForm1::CompleteWindow);
    }
}

TForm1::~TForm1() = default;

void TForm1::buildGeneralPage(QWidget *page)
{
    auto *GroupBox1 = place(new QGroupBox(QStringLiteral("Time interval"), page), 7, 14, 274, 90);
    label(GroupBox1, QStringLiteral("Display text on screen:"), 18, 38);
    seDelay = place(spin(GroupBox1, DelayMin, DelayMax, 2), 129, 34, 46, 22);
    label(GroupBox1, QStringLiteral("sec."), 179, 38);

    auto *GroupBox2 = place(new QGroupBox(QStringLiteral("Speech engine"), page), 7, 112, 553, 167);
    cbSayText = place(new QCheckBox(QStringLiteral("&Say text"), GroupBox2), 140, 36, 73, 20);
    cbEngine = place(new QComboBox(GroupBox2), 140, 70, 273, 21);
    eTestText = place(new QLineEdit(QLatin1String(DefaultTestText), GroupBox2), 140, 105, 241, 21);
    BitBtn1 = place(new QToolButton(GroupBox2), 388, 105, 25, 22);
    BitBtn1->setIcon(redTriangle());
    BitBtn1->setToolTip(QStringLiteral("Speak the test text"));

    auto *Fonts = place(new QGroupBox(QStringLiteral("Fonts"), page), 285, 14, 275, 90);
    place(new QLabel(QStringLiteral("For Text1:"), Fonts), 16, 24, 51, 14);
    place(new QLabel(QStringLiteral("For Text2:"), Fonts), 16, 56, 51, 14);
    cbFont1 = place(new QComboBox(Fonts), 72, 20, 193, 21);
    cbFont2 = place(new QComboBox(Fonts), 72, 52, 193, 21);

    connect(cbSayText, &QCheckBox::clicked, this, &TForm1::cbSayTextClick);
    connect(cbEngine, &QComboBox::currentIndexChanged, this, &TForm1::cbEngineChange);
    connect(BitBtn1, &QToolButton::clicked, this, &TForm1::BitBtn1Click);
}

void TForm1::buildVocabularyPage(QWidget *page)
{
    label(page, QStringLiteral("Available databases:"), 7, 7, true);
    lGetMore = place(new LinkLabel(QStringLiteral("Get more..."), page), 176, 8);
    lGetMore->setTarget(webPage(QStringLiteral("/vocabularies.php?s=getmore"), ConfiguratorHelp));
    lGetMore->setToolTip(QStringLiteral("Get more vocabularys from our site."));
    label(page, QStringLiteral("Description:"), 241, 7, true);
    tvDataBase = place(new VocabularyTreeView(page), 7, 22, 220, 240);
    lShortDescription = place(new QLabel(page), 241, 24, 319, 25);
    lShortDescription->setWordWrap(true);
    mDesc = place(new QPlainTextEdit(page), 241, 56, 319, 205);
    mDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lCount = place(new QLabel(page), 241, 269, 319, 17);
    QFont bold = lCount->font();
    bold.setBold(true);
    lCount->setFont(bold);
    bBuilder = button(page, QStringLiteral("Run &VBuilder"), 6, 268, 115, 22);
    bOpenFolder = button(page, QStringLiteral("Open Folder"), 130, 268, 99, 22);

    connect(tvDataBase, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { tvDataBaseChange(current); });
    connect(tvDataBase, &VocabularyTreeView::checkPictureClicked, this, &TForm1::tvDataBaseCheckClick);
    connect(bBuilder, &QPushButton::clicked, this, &TForm1::bBuilderClick);
    connect(bOpenFolder, &QPushButton::clicked, this, &TForm1::bOpenFolderClick);
    // The tree takes the keyboard whenever its page is shown.
    connect(tsAbout, &QTabWidget::currentChanged, this, [this, page](int) {
        if (tsAbout->currentWidget() == page)
            tvDataBase->setFocus();
        else
            CompleteWindow();
    });
}

void TForm1::buildSchemePage(QWidget *page)
{
    pScreen = place(new QLabel(page), 7, 7, 201, 185);
    pScreen->setStyleSheet(colorStyle(Qt::black, Qt::black));
    QFont frameFont(QStringLiteral("Verdana"));
    frameFont.setBold(true);
    frameFont.setItalic(true);
    frameFont.setPixelSize(29);
    pFrame1 = place(new QLabel(QStringLiteral("Text 1"), page), 21, 21, 130, 65);
    pFrame2 = place(new QLabel(QStringLiteral("Text 2"), page), 66, 112, 130, 65);
    for (QLabel *frame : {pFrame1, pFrame2}) {
        frame->setFont(frameFont);
        frame->setAlignment(Qt::AlignCenter);
    }
    pFrame1->setStyleSheet(colorStyle(QColor(128, 0, 0), Qt::black));
    pFrame2->setStyleSheet(colorStyle(palette().color(QPalette::Window), Qt::black));

    cbScheme = place(new QComboBox(page), 222, 14, 170, 21);
    bAddScheme = button(page, QStringLiteral("&New"), 399, 14, 75, 23);
    bDeleteSceme = button(page, QStringLiteral("&Delete"), 478, 14, 75, 23);
    label(page, QStringLiteral("Text 1"), 291, 47, true);
    label(page, QStringLiteral("Text 2"), 430, 47, true);
    bSetTextColor1 = button(page, QStringLiteral("&Text color"), 259, 67, 100, 23);
    bSetBGColor1 = button(page, QStringLiteral("&Background color"), 259, 94, 100, 23);
    bSetTextColor2 = button(page, QStringLiteral("Te&xt color"), 407, 67, 100, 23);
    bSetBGColor2 = button(page, QStringLiteral("B&ackground color"), 407, 94, 100, 23);
    label(page, QStringLiteral("Layer Transparency: "), 222, 135);
    seLayerTransparency = place(spin(page, AlfaMin, AlfaMax, 60), 324, 131, 50, 22);
    seLayerTransparency->setSingleStep(5);
    // Changed by its arrows only.
    if (auto *edit = seLayerTransparency->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    bScreenColor = button(page, QStringLiteral("&Screen color"), 407, 131, 100, 23);
    place(new QLabel(QStringLiteral("Change  background image every "), page), 222, 175, 164, 14);
    seChangeBGI = place(spin(page, 0, 100, 2), 390, 170, 42, 22);
    label(page, QStringLiteral("slide(s)"), 436, 175);

    auto *modes = place(new QWidget(page), 7, 199, 546, 36);
    rgUseSchemeMode = new QButtonGroup(this);
    const QString modeTexts[] = {QStringLiteral("Use &only selected scheme"), QStringLiteral("Use &random scheme"),
                                 QStringLiteral("&Change scheme for each slide")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = place(new QRadioButton(modeTexts[i], modes), 8 + i * 182, 9, 178, 18);
        rgUseSchemeMode->addButton(radio, i);
    }
    cbShowImage = place(new QCheckBox(QStringLiteral("Show &images on the background from following directory:"), page),
                        7, 242, 304, 17);
    cbShowImage->setChecked(true);
    ePathToPic = place(new QLineEdit(page), 7, 263, 467, 21);
    ePathToPic->setReadOnly(true);
    Button3 = button(page, QStringLiteral("Bro&wse..."), 478, 263, 75, 23);

    pFrame1->raise();
    pFrame2->raise();

    connect(cbScheme, &QComboBox::activated, this, [this](int index) {
        ColorSchemes.select(index);
        cbSchemeChange();
    });
    connect(bAddScheme, &QPushButton::clicked, this, &TForm1::bAddSchemeClick);
    connect(bDeleteSceme, &QPushButton::clicked, this, &TForm1::bDeleteScemeClick);
    const std::pair<QPushButton *, ColorSchemeList::Field> colorButtons[] = {
        {bSetTextColor1, ColorSchemeList::Field::TextColor1}, {bSetBGColor1, ColorSchemeList::Field::BgColor1},
        {bSetTextColor2, ColorSchemeList::Field::TextColor2}, {bSetBGColor2, ColorSchemeList::Field::BgColor2},
        {bScreenColor, ColorSchemeList::Field::ScreenColor}};
    for (const auto &[b, field] : colorButtons)
        connect(b, &QPushButton::clicked, this, [this, field = field] { chooseSchemeColor(field); });
    connect(seLayerTransparency, &QSpinBox::valueChanged, this, &TForm1::seLayerTransparencyChange);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
}

void TForm1::buildAboutPage(QWidget *page)
{
    auto *Label9 = place(new QLabel(QStringLiteral("Lexamore Tutor Screensaver  v. 2.6"), page), 48, 16, 471, 29);
    QFont title(QStringLiteral("Verdana"));
    title.setBold(true);
    title.setItalic(true);
    title.setPixelSize(24);
    Label9->setFont(title);
    Label9->setStyleSheet(QStringLiteral("color: #808000;"));
    widened(Label9);
    auto *Label13 = place(new QLabel(QStringLiteral("Learn new words while you work and while you rest."),
                                     page),
                          96, 56, 386, 13);
    QFont bold = Label13->font();
    bold.setBold(true);
    Label13->setFont(bold);
    widened(Label13);

    VisitWebSite = aboutLink(page, QStringLiteral("Visit developer's website"), 351, 140, 175);
    VisitWebSite->setTarget(webPage(QStringLiteral("/rus/?s=chp"), ConfiguratorHelp));
    FeedBack = aboutLink(page, QStringLiteral("Send your feedback"), 351, 172, 140);
    FeedBack->setTarget(webPage(QStringLiteral("/rus/feedback.php?s=cf"), ConfiguratorHelp));
    Newsletter = aboutLink(page, QStringLiteral("Subscribe on Newsletter"), 351, 204, 169);
    Newsletter->setTarget(webPage(QStringLiteral("?s=sub"), ConfiguratorHelp));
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

void TForm1::FormCreate()
{
    // The speech keys are taken only where an engine turns up.
    m_config = store::readConfiguratorConfig(store::configIniPath(m_folders.dataFolder), true);
    m_activeBDList = m_config.activeBDList;

    m_root = ScanVocabularyFolder(m_folders.dataFolder + QLatin1String(store::names::VocabularyFolder));
    setCheckState(m_root, UpdateCheckStates(m_root, true, m_activeBDList));
    tvDataBase->addTopLevelItem(m_root);
    m_root->setExpanded(true);
    tvDataBase->setCurrentItem(m_root);   // the pane shows its prompt
}

void TForm1::LoadGeneralSettings(const store::ConfiguratorConfig &config)
{
    seDelay->setValue(boundedValue(config.waitInterval, DelayMin, DelayMax));

    const QStringList installed = QFontDatabase::families();
    const std::pair<QComboBox *, QString> fonts[] = {{cbFont1, config.font1}, {cbFont2, config.font2}};
    for (const auto &[list, face] : fonts) {
        const QStringList families = fontFamiliesWith(installed, face);
        list->addItems(families);
        list->setCurrentIndex(indexIgnoringCase(families, face));
    }
}

void TForm1::LoadSpeechSettings()
{
    ModeEnumerator = store::SpeechEnumerator::create();
    NoSpeechEngine = !ModeEnumerator;
    if (NoSpeechEngine) {
        // SayText, CurVoice and TestText stay unread.
        cbSayText->setChecked(false);
        return;
    }
    const store::ConfiguratorConfig::Speech &speech = *m_config.speech;
    {
        const QSignalBlocker block(cbEngine);
        cbEngine->addItems(ModeEnumerator->modeNames());
        cbEngine->setCurrentIndex(voiceIndex(ModeEnumerator->modeNames(), speech.curVoice));
    }
    cbSayText->setChecked(speech.sayText);
    cbEngineChange();
    eTestText->setText(speech.testText);
}

void TForm1::cbEngineChange()
{
    if (!ModeEnumerator)
        return;
    SpeechEngine.reset();
    SpeechEngine = ModeEnumerator->select(cbEngine->currentIndex());
}

void TForm1::BitBtn1Click()
{
    if (SpeechEngine)
        SpeechEngine->speak(eTestText->text());
}

void TForm1::cbSayTextClick(bool checked)
{
    if (!NoSpeechEngine || !checked)
        return;
    cbSayText->setChecked(false);
    const platform::MessageAnswer answer = platform::showMessage(
        QStringLiteral("Lexamore could not find any compatible speech engine installed. "
                       "Would you like to download it now?"),
        Caption, platform::MessageIcon::Question, platform::MessageButtons::YesNo);
    if (answer == platform::MessageAnswer::Yes)
        store::openWebPage(m_folders.installFolder, store::LinksIni::Site::Home, QStringLiteral("/download.php?s=cge"),
                           QStringLiteral("speech.html"));
}

void TForm1::tvDataBaseChange(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const DescriptionTexts texts = isVocabulary(node)
        ? readDescriptionTexts(
              vocabularyFile(m_folders.dataFolder + QLatin1String(store::names::VocabularyFolder), node))
        : promptTexts();
    lShortDescription->setText(texts.shortDescription);
    mDesc->setPlainText(texts.description);
    lCount->setText(texts.counts);
}

void TForm1::tvDataBaseCheckClick(QTreeWidgetItem *node)
{
    ToggleNodeCheck(m_root, node, checkState(node) != csChecked);
}

void TForm1::LoadColorSchemes()
{
    const store::ConfiguratorThemes themes =
        store::readConfiguratorThemes(store::themesIniPath(m_folders.dataFolder), m_folders.installFolder);
    cbShowImage->setChecked(themes.showPict);
    ePathToPic->setText(themes.pathToPic);
    if (themes.useSchemeMode < 0) {
        rgUseSchemeMode->setExclusive(false);
        for (QAbstractButton *b : rgUseSchemeMode->buttons())
            b->setChecked(false);
        rgUseSchemeMode->setExclusive(true);
    } else {
        rgUseSchemeMode->button(std::min(themes.useSchemeMode, 2))->setChecked(true);
    }
    seChangeBGI->setValue(boundedValue(themes.changePictAfter, 0, 100));
    ColorSchemes.load(themes.schemeNames, themes.schemes, themes.curScheme);
    refillSchemeList();
    if (ColorSchemes.hasSelection())
        cbSchemeChange();
}

void TForm1::refillSchemeList()
{
    const QSignalBlocker block(cbScheme);
    cbScheme->clear();
    cbScheme->addItems(ColorSchemes.names());
    cbScheme->setCurrentIndex(ColorSchemes.selected());
}

void TForm1::cbSchemeChange()
{
    if (!ColorSchemes.hasSelection())
        return;
    const store::TColorScheme &s = ColorSchemes.current();
    pScreen->setStyleSheet(colorStyle(platform::colorFromWin(s.ScreenColor), platform::colorFromWin(s.ScreenColor)));
    pFrame1->setStyleSheet(colorStyle(platform::colorFromWin(s.BgColor1), platform::colorFromWin(s.TextColor1)));
    pFrame2->setStyleSheet(colorStyle(platform::colorFromWin(s.BgColor2), platform::colorFromWin(s.TextColor2)));
    // Shows Alfa within the spin's range; a change of the shown number stores it.
    seLayerTransparency->setValue(boundedValue(s.Alfa, AlfaMin, AlfaMax));
}

void TForm1::seLayerTransparencyChange(int value)
{
    ColorSchemes.setAlfa(value);
}

void TForm1::chooseSchemeColor(ColorSchemeList::Field field)
{
    if (!ColorSchemes.hasSelection())
        return;
    const std::optional<QColor> chosen = m_dialogs.color(this, platform::colorFromWin(ColorSchemes.field(field)));
    if (!chosen)
        return;
    ColorSchemes.setField(field, platform::winFromColor(*chosen));
    cbSchemeChange();
}

void TForm1::Button3Click()
{
    if (const std::optional<QString> folder = m_dialogs.folder(this))
        ePathToPic->setText(*folder);
}

void TForm1::bAddSchemeClick()
{
    const std::optional<QString> name = m_dialogs.schemeName(this);
    if (!name)
        return;
    const ColorSchemeList::AddResult result = ColorSchemes.add(*name);
    if (result == ColorSchemeList::AddResult::Added) {
        refillSchemeList();
        cbSchemeChange();
    } else if (result != ColorSchemeList::AddResult::Empty) {
        platform::showMessage(addRefusalText(result, *name), Caption, platform::MessageIcon::Warning);
    }
}

void TForm1::bDeleteScemeClick()
{
    switch (ColorSchemes.canDelete()) {
    case ColorSchemeList::DeleteCheck::NothingToDelete:
        return;
    case ColorSchemeList::DeleteCheck::LastScheme:
        platform::showMessage(QStringLiteral("You can't delete the last color scheme"), Caption,
                              platform::MessageIcon::Information);
        return;
    case ColorSchemeList::DeleteCheck::Allowed:
        break;
    }
    if (platform::showMessage(QStringLiteral("Are you sure want to delete the selected color scheme?"), Caption,
                              platform::MessageIcon::Question, platform::MessageButtons::YesNo)
        != platform::MessageAnswer::Yes)
        return;
    ColorSchemes.removeSelected();
    refillSchemeList();
    cbSchemeChange();
}

bool TForm1::SaveSettings()
{
    CompleteWindow();
    store::ConfiguratorConfigSave config;
    config.waitInterval = spinValue(seDelay->cleanText(), DelayMin, DelayMax);
    config.sayText = cbSayText->isChecked();
    // Without an engine these were never read: the file keeps its own values.
    if (!NoSpeechEngine) {
        config.curVoice = cbEngine->currentText();
        config.testText = eTestText->text();
    }
    config.font1 = cbFont1->currentText();
    config.font2 = cbFont2->currentText();
    config.activeBDList = u';' + BuildActiveList(m_root);

    store::ConfiguratorThemesSave themes;
    themes.showPict = cbShowImage->isChecked();
    themes.changePictAfter = spinValue(seChangeBGI->cleanText(), 0, 100);
    themes.pathToPic = ePathToPic->text();
    themes.useSchemeMode = rgUseSchemeMode->checkedId();
    themes.curScheme = cbScheme->currentText();
    themes.schemeNames = ColorSchemes.names();
    themes.schemes = ColorSchemes.schemes();

    const SaveResult result = configurator::SaveSettings(m_folders.dataFolder, config, themes);
    if (result.saved())
        return true;
    platform::showMessage(store::writeFailureText(result.file, result.write), Caption, platform::MessageIcon::Error);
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

void TForm1::bBuilderClick()
{
    platform::startProgram(m_folders.installFolder + QLatin1String(store::names::Builder),
                           builderArguments(m_folders.dataFolder, tvDataBase->currentItem()));
}

void TForm1::bOpenFolderClick()
{
    platform::openWithDesktop(m_folders.dataFolder + QLatin1String(store::names::VocabularyFolder));
}

void TForm1::bHelpClick()
{
    store::openHelpPage(m_folders.installFolder, ConfiguratorHelp);
}

QString TForm1::webPage(const QString &pathAndQuery, const QString &helpPage) const
{
    return store::LinksIni(m_folders.installFolder).webPage(store::LinksIni::Site::Home, pathAndQuery, helpPage);
}

} // namespace configurator
