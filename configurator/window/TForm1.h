#pragma once

#include "configurator/schemes/ColorSchemeList.h"

#include "store/settings/ConfigIni.h"

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class LinkLabel;

namespace store {
class SpeechEngine;
class SpeechEnumerator;
} // namespace store

namespace configurator {

class VocabularyTreeView;

// The configurator's window: four pages over a row of buttons. Its handlers
// read the controls and hand the deciding to the plain parts (the vocabulary
// tree, the scheme list, the General page's rules, the save).
class TForm1 : public QDialog
{
    Q_OBJECT

public:
    struct Folders
    {
        QString dataFolder;      // ending in '/'
        QString installFolder;   // ending in '/'
    };

    // The dialogs the window asks its questions with; tests give answers.
    struct Dialogs
    {
        // The name of a new scheme; none when cancelled.
        std::function<std::optional<QString>(QWidget *parent)> schemeName;
        // The colour chosen starting from the given one; none when cancelled.
        std::function<std::optional<QColor>(QWidget *parent, const QColor &initial)> color;
        // A folder; none when cancelled.
        std::function<std::optional<QString>(QWidget *parent)> folder;
    };
    static Dialogs standardDialogs();

    explicit TForm1(Folders folders, Dialogs dialogs = standardDialogs(), QWidget *parent = nullptr);
    ~TForm1() override;

    // Writes every setting the window shows; false (after the message) when a
    // file could not be written.
    bool SaveSettings();

    // The controls by their names, for the tests.
    QTabWidget *tsAbout = nullptr;
    QPushButton *bHelp = nullptr;
    QPushButton *bRunBPanel = nullptr;
    QPushButton *bPreview = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *bCansel = nullptr;

    QSpinBox *seDelay = nullptr;
    QCheckBox *cbSayText = nullptr;
    QComboBox *cbEngine = nullptr;
    QLineEdit *eTestText = nullptr;
    QToolButton *BitBtn1 = nullptr;
    QComboBox *cbFont1 = nullptr;
    QComboBox *cbFont2 = nullptr;

    LinkLabel *lGetMore = nullptr;
    VocabularyTreeView *tvDataBase = nullptr;
    QLabel *lShortDescription = nullptr;
    QPlainTextEdit *mDesc = nullptr;
    QLabel *lCount = nullptr;
    QPushButton *bBuilder = nullptr;
    QPushButton *bOpenFolder = nullptr;

    QLabel *pScreen = nullptr;
    QLabel *pFrame1 = nullptr;
    QLabel *pFrame2 = nullptr;
    QComboBox *cbScheme = nullptr;
    QPushButton *bAddScheme = nullptr;
    QPushButton *bDeleteSceme = nullptr;
    QPushButton *bSetTextColor1 = nullptr;
    QPushButton *bSetBGColor1 = nullptr;
    QPushButton *bSetTextColor2 = nullptr;
    QPushButton *bSetBGColor2 = nullptr;
    QSpinBox *seLayerTransparency = nullptr;
    QPushButton *bScreenColor = nullptr;
    QSpinBox *seChangeBGI = nullptr;
    QButtonGroup *rgUseSchemeMode = nullptr;
    QCheckBox *cbShowImage = nullptr;
    QLineEdit *ePathToPic = nullptr;
    QPushButton *Button3 = nullptr;

    LinkLabel *VisitWebSite = nullptr;
    LinkLabel *FeedBack = nullptr;
    LinkLabel *Newsletter = nullptr;

    // Builds and fills the pages not shown at first and starts the speech
    // engine: after the window's first picture, or earlier by whatever needs
    // them. Runs once.
    void CompleteWindow();

    bool noSpeechEngine() const { return NoSpeechEngine; }
    const store::SpeechEngine *speechEngine() const { return SpeechEngine.get(); }
    const ColorSchemeList &colorSchemes() const { return ColorSchemes; }
    QTreeWidgetItem *treeRoot() const { return m_root; }

private:
    void buildGeneralPage(QWidget *page);
    void buildVocabularyPage(QWidget *page);
    void buildSchemePage(QWidget *page);
    void buildAboutPage(QWidget *page);
    void buildButtons();

    void paintEvent(QPaintEvent *event) override;

    void FormCreate();
    void LoadGeneralSettings(const store::ConfiguratorConfig &config);
    void LoadSpeechSettings();
    void LoadColorSchemes();

    void OKClick();
    void cbEngineChange();
    void BitBtn1Click();
    void cbSayTextClick(bool checked);
    void tvDataBaseChange(QTreeWidgetItem *node);
    void tvDataBaseCheckClick(QTreeWidgetItem *node);
    void cbSchemeChange();
    void refillSchemeList();
    void chooseSchemeColor(ColorSchemeList::Field field);
    void seLayerTransparencyChange(int value);
    void Button3Click();
    void bAddSchemeClick();
    void bDeleteScemeClick();
    void bPreviewClick();
    void bRunBPanelClick();
    void bBuilderClick();
    void bOpenFolderClick();
    void bHelpClick();

    QString webPage(const QString &pathAndQuery, const QString &helpPage) const;

    Folders m_folders;
    Dialogs m_dialogs;
    QString m_activeBDList;   // as read when the window opened: the source of the first ticks
    QTreeWidgetItem *m_root = nullptr;

    store::ConfiguratorConfig m_config;   // as read when the window opened
    bool m_complete = false;
    bool m_completeScheduled = false;
    bool NoSpeechEngine = false;
    std::unique_ptr<store::SpeechEnumerator> ModeEnumerator;
    std::unique_ptr<store::SpeechEngine> SpeechEngine;

    ColorSchemeList ColorSchemes;
};

} // namespace configurator
