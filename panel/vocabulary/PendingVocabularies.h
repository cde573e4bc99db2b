#pragma once

#include "store/vocabulary/PendingWrites.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <vector>

namespace platform {
class LockWait;
}

// The writes of every vocabulary this run opened that another program's lock
// kept out: the open one's and those of vocabularies left by a switch. Each
// try opens the file on a connection of its own.
namespace panel {

class PendingVocabularies
{
public:
    // A try while something is kept is short: the window must not stop for
    // the whole write wait on every tick.
    static constexpr std::chrono::milliseconds ShortTry{20};
    // ShortTry, or the whole write wait where that is shorter.
    static std::chrono::milliseconds shortTry();

    // The open vocabulary's writes (those the choice leaves out); a path
    // left before takes its kept writes back.
    store::PendingWrites &current() { return m_files.front().writes; }
    const store::PendingWrites &current() const { return m_files.front().writes; }
    void switchTo(const QString &path);

    bool isEmpty() const;

    // Every file's kept writes once, all within the one wait; true when any
    // of the open vocabulary's landed.
    bool write(const platform::LockWait &wait);

    // One line per file with writes still kept: "<path>: <what> (<why>)".
    QStringList describe() const;

private:
    struct File
    {
        QString path;
        store::PendingWrites writes;
    };
    std::vector<File> m_files{File()};   // the open vocabulary first
};

} // namespace panel
