#include "platform/DirectoryListing.h"

#include <QFile>

#include <algorithm>
#include <numeric>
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
    const bool everything = pattern == QLatin1String("*") || pattern == QLatin1String("*.*");
    QStringList sortKeys;
    while (const dirent *item = ::readdir(dir)) {
        const QByteArray raw(item->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        if (!everything && !matchesPattern(name, pattern))
            continue;
        DirectoryEntry entry;
        entry.name = name;
        entry.isHidden = name.startsWith(u'.');
        entry.nameIsUtf8 = QFile::encodeName(name) == raw;
        // The entry's type comes with it on most file systems; only links and
        // unknown types need a look at the inode (large folders list fast).
        if (item->d_type == DT_DIR || item->d_type == DT_REG) {
            entry.isFolder = item->d_type == DT_DIR;
            entry.isFile = item->d_type == DT_REG;
        } else {
            struct stat st;
            const QByteArray full = encodedFolder + '/' + raw;
            if (::lstat(full.constData(), &st) == 0) {
                if (S_ISLNK(st.st_mode)) {
                    entry.isSymLink = true;
                    struct stat target;
                    const bool found = ::stat(full.constData(), &target) == 0;
                    entry.isFolder = found && S_ISDIR(target.st_mode);
                    entry.isFile = found && S_ISREG(target.st_mode);
                } else {
                    entry.isFolder = S_ISDIR(st.st_mode);
                    entry.isFile = S_ISREG(st.st_mode);
                }
            }
        }
        sortKeys.append(name.toUpper());
        entries.append(entry);
    }
    ::closedir(dir);
    // NTFS orders names by their upper-case form, so "_" comes after the letters.
    QVector<qsizetype> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const int upper = sortKeys[a].compare(sortKeys[b]);
        return upper != 0 ? upper < 0 : entries[a].name < entries[b].name;
    });
    QVector<DirectoryEntry> sorted;
    sorted.reserve(entries.size());
    for (qsizetype i : order)
        sorted.append(std::move(entries[i]));
    return sorted;
}

} // namespace platform
