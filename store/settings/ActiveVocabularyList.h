#pragma once

#include "platform/DirectoryListing.h"

#include <QString>
#include <QStringList>

// The active vocabulary list (config.ini `ActiveBDList`): ";" followed by one
// entry per vocabulary, each "\" + its path below the vocabulary folder with
// backslashes between the folders, without ".lxdb", and a closing ";":
// ";\Basic;\English\Verbs;". The stored text keeps its backslashes; file system
// paths use '/'. Names compare with regard to case.
namespace store {

// Whether a vocabulary file or folder, as the folder listing gives it, can
// stand in the list: its name holds no ";" or "\" (they would read back as
// other entries), no line break (config.ini holds a value on one line), and
// its bytes are UTF-8 (an undecodable name would be saved as text that names
// no file). Both vocabulary trees leave out what fails this.
bool canHoldVocabularyName(const platform::DirectoryEntry &entry);

// Builds the list in the order vocabularies are added. A relative path is the
// file system form below the vocabulary folder without the extension
// ("English/Verbs").
class ActiveListBuilder
{
public:
    // A path whose folder or file name holds ";", "\" or a line break cannot
    // be written into the list: such a vocabulary is left out and add()
    // answers false.
    bool add(const QString &relativePath);

    // ";" alone when nothing was added.
    const QString &text() const { return m_text; }

private:
    QString m_text = QStringLiteral(";");
};

// The entry of a vocabulary: "English/Verbs" -> "\English\Verbs".
QString activeListEntry(const QString &relativePath);

// Whether ";" + the vocabulary's entry + ";" occurs in the list (plain,
// case-sensitive substring test, as the configurator and the wizard tick their
// trees).
bool isInActiveList(const QString &list, const QString &relativePath);

// The entries of the list, as the screen saver and the panel take them apart:
// empty or ";" alone gives none; otherwise the first character is dropped and
// the text up to each ";" is one entry; text after the last ";" is no entry.
QStringList splitActiveList(const QString &list);

// DataFolder + "Voc" + entry + ".lxdb", the entry's backslashes made into '/'.
// `dataFolder` ends in '/'; the entry supplies the separator after "Voc".
// The scans list "Words.LXDB" as a vocabulary, as Windows does, so the
// extension is found without regard to case: when no file ends in ".lxdb"
// exactly, the first file of the folder (in listing order) with the entry's
// name, in its own case, and the extension in any case is the one. With none
// the path ends in ".lxdb".
QString vocabularyFilePath(const QString &dataFolder, const QString &entry);

// The text after the entry's last backslash: the name the panel's vocabulary
// menu shows.
QString activeEntryName(const QString &entry);

} // namespace store
