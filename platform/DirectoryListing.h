#pragma once

#include <QString>
#include <QVector>

// Folder scans as the Windows file search gives them: names sorted without
// regard to case, a pattern such as "*.lxdb" matched without regard to case,
// symbolic links to folders not followed.
namespace platform {

struct DirectoryEntry
{
    QString name;        // name and extension only
    bool isFolder = false;
    // A regular file, or a link to one: what may be opened as a file.
    bool isFile = false;
    bool isHidden = false;   // the name starts with '.'
    // False when the name's bytes are not valid UTF-8: `name` then holds
    // U+FFFD in their place and names no file.
    bool nameIsUtf8 = true;
    // A symbolic link; a linked folder is listed (isFolder) but scans that walk
    // into folders must not follow it.
    bool isSymLink = false;
};

// Every entry of the folder whose name matches the wildcard pattern (* and ?),
// files and folders alike; "." and ".." are never listed. A missing or
// unreadable folder gives an empty list.
QVector<DirectoryEntry> listDirectory(const QString &folder, const QString &pattern = QStringLiteral("*"));

// Case-insensitive wildcard match of one name.
bool matchesPattern(const QString &name, const QString &pattern);

} // namespace platform
