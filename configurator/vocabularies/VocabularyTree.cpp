/*
 * Builds the vocabulary tree from plain items and keeps its ticks. scanInto fills folders
 * recursively and keeps only folders that hold a vocabulary. The check helpers map the 1–3
 * numbering onto the check tree's Qt states. The path helpers rebuild a vocabulary's relative path
 * and file from its chain of parents. UpdateCheckStates loads ticks from an active list,
 * ToggleNodeCheck applies a click, and BuildActiveList turns ticked vocabularies back into list
 * text.
 */
#include "configurator/vocabularies/VocabularyTree.h"

#include "platform/DirectoryListing.h"
#include "store/settings/ActiveVocabularyList.h"
#include "widgets/checktree/CheckTree.h"

#include <QTreeWidgetItem>

#include <functional>

namespace configurator {

namespace {

// Holds the file name as listed, so "X.LXDB" is opened under that exact name while the item shows
// "X".
constexpr int FileNameRole = Qt::UserRole + 2;
constexpr qsizetype ExtensionLength = 5;   // ".lxdb"

// Fills item from folder; false when nothing below it is a vocabulary.
bool scanInto(QTreeWidgetItem *item, const QString &folder)
{
    // One listing serves both passes: files matching "*.lxdb", then folders.
    const QVector<platform::DirectoryEntry> entries = platform::listDirectory(folder);
    const QString pattern = QStringLiteral("*.lxdb");
    for (const platform::DirectoryEntry &entry : entries) {
        if (!store::canHoldVocabularyName(entry) || !platform::matchesPattern(entry.name, pattern))
            continue;
        auto *vocabulary = new QTreeWidgetItem(item, {entry.name.chopped(ExtensionLength)});
        vocabulary->setData(0, FileNameRole, entry.name);
        setCheckState(vocabulary, csUnchecked);
    }
    for (const platform::DirectoryEntry &entry : entries) {
        if (!entry.isFolder || entry.isHidden || entry.isSymLink || !store::canHoldVocabularyName(entry))
            continue;
        // The folder item starts without a parent so it can be deleted when nothing below it is a
        // vocabulary. Inserting at 0 puts each kept folder ahead of everything added before it,
        // files included.
        auto *sub = new QTreeWidgetItem(QStringList{entry.name});
        setCheckState(sub, csUnchecked);
        if (scanInto(sub, folder + entry.name + u'/'))
            item->insertChild(0, sub);
        else
            delete sub;
    }
    // The count includes the files added above, so a folder holding only files is kept.
    return item->childCount() > 0;
}

} // namespace

TCheckState checkState(const QTreeWidgetItem *item)
{
    switch (widgets::CheckTree::checkState(item)) {
    case Qt::Checked: return csChecked;
    case Qt::PartiallyChecked: return csPartlyChecked;
    default: return csUnchecked;
    }
}

void setCheckState(QTreeWidgetItem *item, TCheckState state)
{
    widgets::CheckTree::setCheckState(item, state == csChecked       ? Qt::Checked
                                            : state == csPartlyChecked ? Qt::PartiallyChecked
                                                                       : Qt::Unchecked);
}

bool isVocabulary(const QTreeWidgetItem *item)
{
    // The root has no parent, so an empty tree's root is never taken for a vocabulary.
    return item && item->parent() && item->childCount() == 0;
}

QTreeWidgetItem *ScanVocabularyFolder(const QString &voc)
{
    auto *root = new QTreeWidgetItem(QStringList{QLatin1String(RootText)});
    setCheckState(root, csUnchecked);
    scanInto(root, voc);
    return root;
}

QString GetVocabularyPath(const QTreeWidgetItem *node)
{
    QString path = node->text(0);
    // The loop stops below the root, so the root's text never enters the path: vocabulary "Verbs"
    // in folder "English" gives "English/Verbs".
    for (const QTreeWidgetItem *up = node->parent(); up && up->parent(); up = up->parent())
        path = up->text(0) + u'/' + path;
    return path;
}

QString vocabularyFile(const QString &voc, const QTreeWidgetItem *node)
{
    QString fileName = node->data(0, FileNameRole).toString();
    // Items without the role, such as ones not made by the scan, fall back to their text plus
    // ".lxdb".
    if (fileName.isEmpty())
        fileName = node->text(0) + QStringLiteral(".lxdb");
    const QString path = GetVocabularyPath(node);
    const qsizetype slash = path.lastIndexOf(u'/');
    // The folder part of the path, up to and including its last '/', goes between voc and the file
    // name. A top-level vocabulary has no slash and sits directly in voc.
    return voc + (slash < 0 ? QString() : path.left(slash + 1)) + fileName;
}

TCheckState UpdateCheckStates(QTreeWidgetItem *node, bool fromList, const QString &activeList)
{
    if (node->childCount() == 0)
        return csUnchecked;   // the root of an empty tree
    if (fromList) {
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem *child = node->child(i);
            // Items with children are folders and are refreshed recursively. Their own state is
            // then read back from the check tree, which derives it from the vocabularies below.
            if (child->childCount() > 0)
                UpdateCheckStates(child, true, activeList);
            else
                setCheckState(child, store::isInActiveList(activeList, GetVocabularyPath(child)) ? csChecked
                                                                                                  : csUnchecked);
        }
    }
    // Every folder shows what the vocabularies below it give.
    return checkState(node);
}

void SetSubtreeCheck(QTreeWidgetItem *node, bool checked)
{
    setCheckState(node, checked ? csChecked : csUnchecked);   // spreads to the whole subtree
}

void ToggleNodeCheck(QTreeWidgetItem *root, QTreeWidgetItem *node, bool checked)
{
    if (!node)
        return;
    SetSubtreeCheck(node, checked);
    // With fromList false, the vocabularies keep what SetSubtreeCheck gave them, and only the
    // root's derived state is written back to the root.
    setCheckState(root, UpdateCheckStates(root, false));
}

QString BuildActiveList(const QTreeWidgetItem *node)
{
    store::ActiveListBuilder list;
    const std::function<void(const QTreeWidgetItem *)> collect = [&](const QTreeWidgetItem *folder) {
        for (int i = 0; i < folder->childCount(); ++i) {
            const QTreeWidgetItem *child = folder->child(i);
            if (child->childCount() > 0)
                collect(child);
            else if (checkState(child) == csChecked)
                list.add(GetVocabularyPath(child));
        }
    };
    collect(node);
    return list.text().mid(1);
}

} // namespace configurator
