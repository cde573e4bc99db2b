#include "DirectoryListing.h"

#include <QFile>

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace platform {

namespace {

bool matchFrom(const QString &name, qsizetype n, const QString &pattern, qsizetype p)
{
    while (p < pattern.size()) {
        const QChar c = pattern[p];
        if (c == u'*') {
            while (p < pattern.size() && pattern[p] == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            for (qsizetype k = n; k <= name.size(); ++k) {
                if (matchFrom(name, k, pattern, p))
                    return true;
            }
            return false;
        }
        if (n >= name.size())
            return false;
        if (c != u'?' && c != name[n])
            return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

} // namespace

bool matchesPattern(const QString &name, const QString &pattern)
{
    // "*.*" matches every name on Windows, also one without a dot.
    if (pattern == QLatin1String("*.*"))
        return true;
    return matchFrom(name.toCaseFolded(), 0, pattern.toCaseFolded(), 0);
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
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a.name < b.name;
    });
    return entries;
}

} // namespace platform
