#pragma once

#include "wizard/pages/WizardPage.h"

#include "store/settings/ActiveVocabularyList.h"

class CTreeCtrlWith3StateCB;
class QLabel;
class QTreeWidgetItem;

namespace wizard {

// The vocabularies to learn: the vocabulary folder in a three-state check tree,
// ticked from the stored ActiveBDList; Next writes the ticked ones as the new
// list and refuses while none is ticked. Files are listed, never opened.
class CMyPropertyPage7 : public WizardPage
{
public:
    explicit CMyPropertyPage7(const WizardFolders &folders, QWidget *parent = nullptr);

    CTreeCtrlWith3StateCB *tree() const { return m_tree; }

    // What each item stands for, kept in its data.
    enum class Kind { Root, Folder, Vocabulary };
    static constexpr int KindRole = Qt::UserRole;
    static constexpr int FolderNameRole = Qt::UserRole + 1;   // a folder's whole name

    // The list Next would write: ";" alone when nothing is ticked.
    QString collectedList() const;

protected:
    void OnInitDialog() override;
    bool OnWizardNext() override;

private:
    void ScanVocFolder(const QString &folder, const QString &relativeFolder, QTreeWidgetItem *parent);
    void CollectCheckedVocabularies(const QString &prefix, QTreeWidgetItem *parent, store::ActiveListBuilder &list) const;

    QString m_strActiveList;
    CTreeCtrlWith3StateCB *m_tree;
    QLabel *m_title;
    QLabel *m_intro;
    QLabel *m_note;
};

} // namespace wizard
