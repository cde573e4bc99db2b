#include "wizard/pages/VocabularyPage.h"

#include "wizard/checktree/CheckTree.h"

#include "platform/DirectoryListing.h"
#include "platform/MessageBox.h"
#include "store/folders/DataFolders.h"
#include "store/settings/ConfigIni.h"

#include <QLabel>

namespace wizard {

namespace {

// A folder shows its name up to the last dot ("En.Ru" reads "En"); a name that
// would leave nothing shows whole.
QString folderLabel(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

CMyPropertyPage7::CMyPropertyPage7(const WizardFolders &folders, QWidget *parent)
    : WizardPage(folders, 343, 190, parent)
{
    m_title = addLabel(QStringLiteral("Vocabularyes."), units(192, 7, 121, 14));
    m_tree = new CTreeCtrlWith3StateCB(this);
    m_tree->setGeometry(units(0, 21, 161, 167));
    m_tree->setRootIsDecorated(true);
    m_tree->setAllColumnsShowFocus(true);
    m_intro = addLabel(QStringLiteral("On this page you can select the  vocabularies that you want to learn."),
                       units(174, 48, 159, 37));
    m_note = addLabel(QString(), units(175, 94, 155, 88));
}

// Once per run, at the first activation: going Back and Next again keeps the
// tree and its ticks.
void CMyPropertyPage7::OnInitDialog()
{
    m_strActiveList = store::readWizardConfig(store::configIniPath(m_folders.dataDir)).activeBDList;
    QTreeWidgetItem *root = m_tree->insertItem(QStringLiteral("All Vocabularies"), nullptr);
    root->setData(0, KindRole, int(Kind::Root));
    ScanVocFolder(m_folders.dataDir + QLatin1String(store::names::VocabularyFolder), QString(), root);
    root->setExpanded(true);
    m_title->setFont(titleFont());
    m_intro->setFont(textFont());
    m_note->setFont(textFont());
    m_note->setText(QStringLiteral(
        "Note:  The general rule for selecting dictionaries is as follows: if your native language is French and you "
        "want to study English, we recommend that you select English-French dictionaries at first. And then use "
        "French-English dictionaries to brush up the material."));
}

// Under each folder its subfolders come first, then its vocabulary files, each
// group in the order of the folder scan. A linked folder is listed but not
// entered. Hidden folders (".name") are left out, as the configurator's tree
// leaves them out, so that a vocabulary ticked here is never dropped by the
// configurator's next save; hidden files are listed in both. A file or folder
// that could not be written into the list (store::canHoldVocabularyName) is
// left out.
void CMyPropertyPage7::ScanVocFolder(const QString &folder, const QString &relativeFolder, QTreeWidgetItem *parent)
{
    const QVector<platform::DirectoryEntry> entries = platform::listDirectory(folder);
    for (const platform::DirectoryEntry &entry : entries) {
        if (!entry.isFolder || entry.isHidden || !store::canHoldVocabularyName(entry))
            continue;
        QTreeWidgetItem *item = m_tree->insertItem(folderLabel(entry.name), parent);
        item->setData(0, KindRole, int(Kind::Folder));
        item->setData(0, FolderNameRole, entry.name);
        if (!entry.isSymLink)
            ScanVocFolder(folder + entry.name + u'/', relativeFolder + entry.name + u'/', item);
    }
    const QString extension = QLatin1String(store::names::VocabularyExtension);
    for (const platform::DirectoryEntry &entry : entries) {
        if (entry.isFolder || !platform::matchesPattern(entry.name, u'*' + extension)
            || !store::canHoldVocabularyName(entry))
            continue;
        const QString label = entry.name.chopped(extension.size());
        const QString relativePath = relativeFolder + label;
        QTreeWidgetItem *item = m_tree->insertItem(label, parent);
        item->setData(0, KindRole, int(Kind::Vocabulary));
        m_tree->SetItemCheck(item, store::isInActiveList(m_strActiveList, relativePath));
    }
}

// In tree order: a folder's subfolders' vocabularies, depth first, before its
// own files. Empty folders add nothing.
void CMyPropertyPage7::CollectCheckedVocabularies(const QString &prefix, QTreeWidgetItem *parent,
                                                  store::ActiveListBuilder &list) const
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem *child = parent->child(i);
        const auto kind = Kind(child->data(0, KindRole).toInt());
        if (child->childCount() > 0) {
            const QString below = kind == Kind::Root
                ? prefix
                : prefix + child->data(0, FolderNameRole).toString() + u'/';
            CollectCheckedVocabularies(below, child, list);
        } else if (kind == Kind::Vocabulary && m_tree->GetItemCheckState(child) != CTreeCtrlWith3StateCB::Unchecked) {
            list.add(prefix + child->text(0));
        }
    }
}

QString CMyPropertyPage7::collectedList() const
{
    store::ActiveListBuilder list;
    CollectCheckedVocabularies(QString(), m_tree->invisibleRootItem(), list);
    return list.text();
}

bool CMyPropertyPage7::OnWizardNext()
{
    m_strActiveList = collectedList();
    if (m_strActiveList == QLatin1String(";")) {
        platform::showMessage(QStringLiteral("You should select at least one vocabulary!"),
                              QLatin1String(ApplicationName), platform::MessageIcon::Warning,
                              platform::MessageButtons::Ok);
        return false;
    }
    const QString configIni = store::configIniPath(m_folders.dataDir);
    return reportWrite(configIni, store::writeActiveBDList(configIni, m_strActiveList));
}

} // namespace wizard
