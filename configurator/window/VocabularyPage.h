#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class LinkLabel;

namespace configurator {

class VocabularyTreeView;

// The Vocabularies page: the tree of vocabulary files with their ticks, the
// description of the one selected, and the buttons to the builder and the
// folder.
class VocabularyPage : public QWidget
{
    Q_OBJECT

public:
    // Both folders end in '/'.
    VocabularyPage(QString dataFolder, QString installFolder, QWidget *parent = nullptr);

    // Builds the tree with the entries of the active list ticked and selects
    // its root, so that the pane shows its prompt.
    void load(const QString &activeBDList);
    // ActiveBDList as the ticks give it: ";" and an entry for each ticked
    // vocabulary.
    QString activeList() const;

    QTreeWidgetItem *treeRoot() const { return m_root; }

    LinkLabel *lGetMore = nullptr;
    VocabularyTreeView *tvDataBase = nullptr;
    QLabel *lShortDescription = nullptr;
    QPlainTextEdit *mDesc = nullptr;
    QLabel *lCount = nullptr;
    QPushButton *bBuilder = nullptr;
    QPushButton *bOpenFolder = nullptr;

private:
    void tvDataBaseChange(QTreeWidgetItem *node);
    void tvDataBaseCheckClick(QTreeWidgetItem *node);
    void bBuilderClick();
    void bOpenFolderClick();
    QString vocabularyFolder() const;

    QString m_dataFolder;
    QString m_installFolder;
    QTreeWidgetItem *m_root = nullptr;
};

} // namespace configurator
