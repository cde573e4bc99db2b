#include "platform/DirectoryListing.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Greedy match with one back-tracking point, the last '*': linear in practice,
// where plain recursion explodes on patterns with many stars.
bool wildcardMatch(QStringView name, QStringView pattern)
{
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype starP = -1;
    qsizetype starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool matchesPattern(const QString &name, const QString &pattern)
{
    // "*.*" matches every name on Windows, also one without a dot.
    if (pattern == QLatin1String("*.*"))
        return true;
    return wildcardMatch(name.toCaseFolded(), pattern.toCaseFolded());
}

QVector<DirectoryEntry> listDirectory(const QString &folder, const QString &pattern)
{
    QVector<DirectoryEntry> entries;
    const QByteArray encodedFolder = QFile::encodeName(folder);
    DIR *dir = ::opendir(encodedFolder.constData());
    if (!dir)
        return entries;
    while (const dirent *item = ::readdir(dir)) {
        const QByteArray raw(item->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        if (!matchesPattern(name, pattern))
            continue;
        DirectoryEntry entry;
        entry.name = name;
        entry.isHidden = name.startsWith(u'.');
        struct stat st;
        const QByteArray full = encodedFolder + '/' + raw;
        if (::lstat(full.constData(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                entry.isSymLink = true;
                struct stat target;
                entry.isFolder = ::stat(full.constData(), &target) == 0 && S_ISDIR(target.st_mode);
            } else {
                entry.isFolder = S_ISDIR(st.st_mode);
            }
        }
        entries.append(entry);
    }
    ::closedir(dir);
    // NTFS orders names by their upper-case form, so "_" comes after the letters.
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        const int upper = a.name.toUpper().compare(b.name.toUpper());
        return upper != 0 ? upper < 0 : a.name < b.name;
    });
    return entries;
}

} // namespace platform
