/*
 * Keeps, for each vocabulary path, the writes that another program's lock kept out. The front
 * entry stands for the open vocabulary, and the entries after it belong to files the panel has
 * left. switchTo brings a path's kept writes to the front. write tries every file once, each on a
 * connection of its own, and then forgets the left files whose writes have all landed. describe
 * reports whatever is still kept.
 */
#include "panel/vocabulary/PendingVocabularies.h"

#include "panel/vocabulary/PanelDatabase.h"
#include "platform/LockWait.h"

#include <algorithm>

namespace panel {

namespace {

// The connection is opened only when PendingWrites hands over a statement, so a file with nothing
// to run is never opened. A failed open or execute passes its reason back through why and answers
// false.
bool writeFile(const QString &path, store::PendingWrites &writes, const platform::LockWait &wait)
{
    PanelDatabase db;
    return writes.write(
        [&](const QByteArray &sql, const platform::LockWait &statementWait, QString &why) {
            try {
                if (!db.isOpen())
                    db.open(path);
                db.execute(sql, statementWait);
                return true;
            } catch (const DatabaseError &error) {
                why = error.reason();
                return false;
            }
        },
        wait);
}

} // namespace

std::chrono::milliseconds PendingVocabularies::shortTry()
{
    // The test sets the bound to 0 ms, which gives 0 ms here; a bound of 400 ms gives 20 ms.
    return std::min(ShortTry, platform::lockWaitBound());
}

void PendingVocabularies::switchTo(const QString &path)
{
    if (m_files.front().path == path)
        return;
    // The front entry was checked above, so the search starts at the second entry.
    const auto left = std::find_if(m_files.begin() + 1, m_files.end(), [&](const File &f) { return f.path == path; });
    File next = left == m_files.end() ? File{path, {}} : std::move(*left);
    if (left != m_files.end())
        m_files.erase(left);
    // An empty front entry is replaced rather than pushed back, so only files that still hold
    // writes stay behind it. Example: a switch from A, with nothing kept, to B leaves just B; a
    // switch from A, holding a kept mark, leaves B first and A second.
    if (m_files.front().writes.isEmpty())
        m_files.front() = std::move(next);
    else
        m_files.insert(m_files.begin(), std::move(next));
}

bool PendingVocabularies::isEmpty() const
{
    return std::all_of(m_files.begin(), m_files.end(), [](const File &f) { return f.writes.isEmpty(); });
}

bool PendingVocabularies::write(const platform::LockWait &wait)
{
    bool currentLanded = false;
    for (size_t i = 0; i < m_files.size(); ++i) {
        File &file = m_files[i];
        // Only writes that land for the front file, the open one, count for the result, because
        // only those change the rows that the panel's list must read again.
        if (!file.writes.isEmpty() && writeFile(file.path, file.writes, wait) && i == 0)
            currentLanded = true;
    }
    // Files left behind whose writes all landed are forgotten.
    m_files.erase(std::remove_if(m_files.begin() + 1, m_files.end(), [](const File &f) { return f.writes.isEmpty(); }),
                  m_files.end());
    return currentLanded;
}

QStringList PendingVocabularies::describe() const
{
    QStringList lines;
    for (const File &file : m_files) {
        if (!file.writes.isEmpty())
            lines.append(file.path + QStringLiteral(": ") + file.writes.describe());
    }
    return lines;
}

} // namespace panel
