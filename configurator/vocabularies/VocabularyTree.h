#pragma once

#include <QString>

class QTreeWidgetItem;

// The configurator's vocabulary tree: folders and vocabulary files below the
// vocabulary folder as tree items, each with a three-state tick kept in the
// item as the check tree's state (widgets/checktree), so that a folder shows
// what the items below it give. The rules work on items alone, so they need no
// tree widget.
namespace configurator {

// The configurator's numbering of the states.
enum TCheckState { csUnchecked = 1, csPartlyChecked = 2, csChecked = 3 };

inline constexpr char RootText[] = "All data bases";

TCheckState checkState(const QTreeWidgetItem *item);
// Sets the state and its picture.
void setCheckState(QTreeWidgetItem *item, TCheckState state);

// A vocabulary is an item without children below the root; the root of an
// empty tree has no children either but stands for no file.
bool isVocabulary(const QTreeWidgetItem *item);

// The tree of voc (a folder path ending in '/'): the root "All data bases",
// below it every folder that holds a vocabulary at some depth (subfolders
// first, each inserted in front of those found before it) and then the folder's
// "*.lxdb" files (any case of the extension) in listing order. Files are
// listed whatever their names ("." in front included); folders whose names
// start with "." are hidden and left out, and folders reached through a
// symbolic link are not entered. A file or folder that could not be written
// into the active list (store::canHoldVocabularyName) is left out. Every item
// starts unticked.
QTreeWidgetItem *ScanVocabularyFolder(const QString &voc);

// The node's path below the vocabulary folder with '/' between the names
// ("English/Verbs"), as the active list's entries are made from it.
QString GetVocabularyPath(const QTreeWidgetItem *node);

// The vocabulary's file below voc, with its extension as the scan found it.
QString vocabularyFile(const QString &voc, const QTreeWidgetItem *node);

// Sets the states of everything below the node and returns the state the node
// itself should have (unticked for a node without children). With fromList,
// each vocabulary is ticked when its entry occurs in activeList
// (case-sensitive); without, vocabularies keep their state and the folders
// show what they give.
TCheckState UpdateCheckStates(QTreeWidgetItem *node, bool fromList, const QString &activeList = {});

void SetSubtreeCheck(QTreeWidgetItem *node, bool checked);

// Ticks or unticks a node (a folder with its whole subtree) and recomputes
// every folder up to the root.
void ToggleNodeCheck(QTreeWidgetItem *root, QTreeWidgetItem *node, bool checked);

// The entries of the ticked vocabularies below the node, in tree order, each
// "\" + path + ";" ("\Basic;\English\Verbs;"); the caller puts ";" in front.
QString BuildActiveList(const QTreeWidgetItem *node);

} // namespace configurator
