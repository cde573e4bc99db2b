/*
 * Lays out the Vocabularies page at fixed places and wires its tree and buttons. load scans the
 * vocabulary folder into a tree whose ticks come from the stored active list, and activeList turns
 * the ticks back into such a list. Selecting a node fills the description pane, either from that
 * vocabulary's file or, for a folder or the root, with the prompt texts. A click on a tick picture
 * toggles that node through the tree helpers. The builder button passes the current selection
 * along, and nothing on this page saves.
 */
#include "configurator/window/VocabularyPage.h"

#include "configurator/vocabularies/DescriptionPane.h"
#include "configurator/vocabularies/VocabularyTree.h"
#include "configurator/vocabularies/VocabularyTreeView.h"
#include "configurator/window/FixedPlaces.h"
#include "configurator/window/Launches.h"

#include "platform/Launch.h"
#include "platform/TextFit.h"
#include "store/folders/DataFolders.h"
#include "widgets/linklabel/LinkLabel.h"
#include "widgets/plaintext/PlainLabel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextOption>

namespace configurator {

namespace {

// The lines the label holds; a longer text ends in "…" where it is cut. A
// word wider than the label is cut as well, not drawn past its edge.
void setFittedText(QLabel *label, const QString &text)
{
    // WrapAtWordBoundaryOrAnywhere lets fitText break inside a word that is too wide for one line,
    // which keeps such a word within the label.
    QTextOption wrapped;
    wrapped.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString fitted = platform::fitText(text, label->font(), wrapped, label->contentsRect().size()).text;
    // Any Unicode line separator in the fitted text becomes a newline, which the label draws as a
    // break.
    label->setText(fitted.replace(QChar::LineSeparator, u'\n'));
}

} // namespace

VocabularyPage::VocabularyPage(QString dataFolder, QString installFolder, QWidget *parent)
    : QWidget(parent)
    , m_dataFolder(std::move(dataFolder))
    , m_installFolder(std::move(installFolder))
{
    label(this, QStringLiteral("Available databases:"), 7, 7, true);
    lGetMore = place(new LinkLabel(QStringLiteral("Get more..."), this), 176, 8);
    lGetMore->setTarget(
        webPage(m_installFolder, QStringLiteral("/vocabularies.php?s=getmore"), QLatin1String(ConfiguratorHelp)));
    lGetMore->setToolTip(QStringLiteral("Get more vocabularys from our site."));
    label(this, QStringLiteral("Description:"), 241, 7, true);
    tvDataBase = place(new VocabularyTreeView(this), 7, 22, 220, 240);
    lShortDescription = place(new widgets::PlainLabel(this), 241, 24, 319, 25);
    lShortDescription->setWordWrap(true);
    mDesc = place(new QPlainTextEdit(this), 241, 56, 319, 205);
    mDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lCount = place(new widgets::PlainLabel(this), 241, 269, 319, 17);
    QFont bold = lCount->font();
    bold.setBold(true);
    lCount->setFont(bold);
    bBuilder = button(this, QStringLiteral("Run &VBuilder"), 6, 268, 115, 22);
    bOpenFolder = button(this, QStringLiteral("Open Folder"), 130, 268, 99, 22);

    // Only the new current item is passed on; the signal's previous item is not needed.
    connect(tvDataBase, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current) { tvDataBaseChange(current); });
    connect(tvDataBase, &VocabularyTreeView::checkPictureClicked, this, &VocabularyPage::tvDataBaseCheckClick);
    connect(bBuilder, &QPushButton::clicked, this, &VocabularyPage::bBuilderClick);
    connect(bOpenFolder, &QPushButton::clicked, this, &VocabularyPage::bOpenFolderClick);
}

QString VocabularyPage::vocabularyFolder() const
{
    return m_dataFolder + QLatin1String(store::names::VocabularyFolder);
}

void VocabularyPage::load(const QString &activeBDList)
{
    m_root = ScanVocabularyFolder(vocabularyFolder());
    // The root's own tick is set from what UpdateCheckStates returns for the whole tree under the
    // active list, before the root enters the view.
    setCheckState(m_root, UpdateCheckStates(m_root, true, activeBDList));
    tvDataBase->addTopLevelItem(m_root);
    m_root->setExpanded(true);
    // Setting the current item fires currentItemChanged, so tvDataBaseChange fills the pane right
    // away.
    tvDataBase->setCurrentItem(m_root);   // the pane shows its prompt
}

QString VocabularyPage::activeList() const
{
    // The leading ";" is added here, and BuildActiveList supplies the entries that follow it.
    return u';' + BuildActiveList(m_root);
}

void VocabularyPage::tvDataBaseChange(QTreeWidgetItem *node)
{
    // currentItemChanged can report a null current item; the pane then keeps its texts.
    if (!node)
        return;
    // Only a vocabulary node reads its file; a folder or the root shows the prompt texts.
    const DescriptionTexts texts =
        isVocabulary(node) ? readDescriptionTexts(vocabularyFile(vocabularyFolder(), node)) : promptTexts();
    setFittedText(lShortDescription, texts.shortDescription);
    mDesc->setPlainText(texts.description);
    setFittedText(lCount, texts.counts);
}

void VocabularyPage::tvDataBaseCheckClick(QTreeWidgetItem *node)
{
    // Any state other than csChecked asks for a tick, and csChecked asks for the tick's removal.
    ToggleNodeCheck(m_root, node, checkState(node) != csChecked);
}

void VocabularyPage::bBuilderClick()
{
    // With a folder, the root or no selection, builderArguments returns an empty list, so the
    // builder starts with no file.
    platform::startProgram(m_installFolder + QLatin1String(store::names::Builder),
                           builderArguments(m_dataFolder, tvDataBase->currentItem()));
}

void VocabularyPage::bOpenFolderClick()
{
    // The folder is handed to the desktop's opener rather than started as a program.
    platform::openWithDesktop(vocabularyFolder());
}

} // namespace configurator
