/*
 * Builds and reads the active vocabulary list. The list is one text in which each entry is a
 * relative path written with backslashes and a leading backslash, followed by ';'. Lookup and
 * splitting both expect a ';' before the first entry. vocabularyFilePath turns an entry back into
 * a file path below the data folder, and activeEntryName takes its last component.
 */
#include "store/settings/ActiveVocabularyList.h"

#include "store/folders/DataFolders.h"

#include "platform/DirectoryListing.h"

#include <QFileInfo>

namespace store {

namespace {

bool fitsIntoList(const QString &relativePath)
{
    for (QChar c : relativePath) {
        // These characters would break the list's separators, so such paths are refused.
        if (c == u';' || c == u'\\' || c == u'\n' || c == u'\r')
            return false;
    }
    return true;
}

} // namespace

bool canHoldVocabularyName(const platform::DirectoryEntry &entry)
{
    return entry.nameIsUtf8 && fitsIntoList(entry.name);
}

QString activeListEntry(const QString &relativePath)
{
    // For example, "sub/word" becomes "\sub\word".
    QString entry = u'\\' + relativePath;
    entry.replace(u'/', u'\\');
    return entry;
}

bool ActiveListBuilder::add(const QString &relativePath)
{
    if (!fitsIntoList(relativePath))
        return false;
    m_text += activeListEntry(relativePath) + u';';
    return true;
}

bool isInActiveList(const QString &list, const QString &relativePath)
{
    // Searching with a ';' on both sides matches whole entries only, so "\word" does not match
    // inside "\sub\word".
    return list.contains(u';' + activeListEntry(relativePath) + u';', Qt::CaseSensitive);
}

QStringList splitActiveList(const QString &list)
{
    if (list.isEmpty() || list == QLatin1String(";"))
        return {};
    // A closed list ";\a;\b;" splits into "\a", "\b" and a trailing empty text.
    QStringList entries = list.mid(1).split(u';');
    entries.removeLast();   // the text after the last ";", empty when the list is closed
    return entries;
}

QString vocabularyFilePath(const QString &dataFolder, const QString &entry)
{
    QString below = entry;
    below.replace(u'\\', u'/');
    const QString extension = QLatin1String(names::VocabularyExtension);
    // The entry already starts with a separator, so "Voc" needs none: "\sub\word" gives dataFolder
    // + "Voc/sub/word.lxdb".
    const QString path = dataFolder + QStringLiteral("Voc") + below + extension;
    if (QFileInfo::exists(path))
        return path;
    const QFileInfo wanted(path);
    const QString base = wanted.fileName().chopped(extension.size());
    for (const platform::DirectoryEntry &file : platform::listDirectory(wanted.path(), u'*' + extension)) {
        // A file with the same base and the same length can only differ in how its extension is
        // spelled. When none is found, the unchanged path is returned.
        if (!file.isFolder && file.name.size() == base.size() + extension.size() && file.name.startsWith(base))
            return wanted.path() + u'/' + file.name;
    }
    return path;
}

QString activeEntryName(const QString &entry)
{
    // With no backslash, lastIndexOf gives -1, so the whole entry is returned.
    return entry.mid(entry.lastIndexOf(u'\\') + 1);
}

} // namespace store
