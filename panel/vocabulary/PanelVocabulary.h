#pragma once

#include "panel/vocabulary/PanelDatabase.h"
#include "panel/vocabulary/PendingVocabularies.h"
#include "panel/vocabulary/RandomSource.h"
#include "platform/LockWait.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The open vocabulary of the panel: the count of its active rows, the choice
// of the pair on show, the learned mark and the showcount write-back.
namespace panel {

inline constexpr char ActiveRowsQuery[] = "SELECT rowid FROM DATA WHERE Active=1";
// A row of the choice, read by its rowid; none once it is gone or learned.
inline constexpr char PairQuery[] = "SELECT Text1, Text2 FROM DATA WHERE rowid=? AND Active=1";

// The texts shown in place of a pair.
namespace texts {
inline constexpr char CannotOpen[] = "Cannot open the vocabulary";
inline constexpr char SelectInConfigurator[] = "Select vocabularies in configurator.";
inline constexpr char NoActive1[] = "Current vocabulary have";
inline constexpr char NoActive2[] = "no active words.";
} // namespace texts

class PanelVocabulary
{
public:
    explicit PanelVocabulary(RandomSource &random);

    // Opens the file (existing regular files only) and counts its active rows,
    // without waiting for another program's lock. On failure the panel has no
    // vocabulary (failed() true) and the failure texts are on show. A file
    // another program holds locked is open but not counted yet: nothing is on
    // show, and the next showNextWord() counts again. An empty path fails.
    bool open(const QString &path);
    // Closes the file; the panel then has no vocabulary.
    void close();

    bool failed() const { return m_failed; }
    // False while no vocabulary is open, its rows are not counted yet, or the
    // open one has no active rows (as last counted).
    bool hasActiveRows() const;
    // The rows of the choice: the active rows as last counted, less those
    // taken out since (a row of a kept mark only once the choice met it).
    int activeCount() const { return m_counted ? int(m_rowids.size()) : 0; }
    // Open, but no pair has been read from it yet (another program held it).
    bool waitingForFile() const { return !m_failed && !m_shownPair; }

    struct NextResult
    {
        enum Outcome { Shown, NoActiveWords, Error } outcome = Error;
        bool removedEmptyPairs = false;   // the word timer starts its period anew
    };
    // Tries the writes kept from before first, briefly. Then chooses the next
    // pair uniformly among the active rows but the pairs whose marks are
    // kept: one rowid of the list (in the order the query gave them, changed
    // only by removals), then that row read by its rowid, so a tick costs the
    // same at any size. A row of a kept mark leaves the list when it is met
    // and the choice is made again. A row another program deleted or marked meanwhile is
    // not shown: the list is read anew and the choice made again. Pairs with
    // an empty (or NULL) side are all marked learned in one statement and the
    // list read anew, until a complete pair is chosen or none is left. On an
    // error (another program holding the file, for one) the pair on show
    // stays, unless its mark is kept: then nothing is on show and the panel
    // waits for the file.
    NextResult showNextWord();

    enum class LearnResult { Done, Kept, Ignored, Error };
    // Marks the pair on show learned and takes it out of the choice; the
    // caller then shows the next word. Ignored without a vocabulary or rows.
    // A mark another program's lock kept out past the wait (a short try while
    // other writes are kept) is kept, to be written at the next chances, and
    // its pair is not chosen again. A mark the file refused otherwise
    // (read-only, or no row changed) is an error: the pair stays on show and
    // active.
    LearnResult learned();

    // Writes the file's count of active rows into showcount, unless no
    // vocabulary is open; false when it did not land now. A count that meets
    // another program's lock, or that must follow kept marks, is kept.
    bool writeShowCount(const platform::LockWait &wait = platform::LockWait());

    // The kept writes of every vocabulary of the run, within the one wait.
    bool hasKeptWrites() const { return !m_pending.isEmpty(); }
    void writeKept(const platform::LockWait &wait);
    // One line per file whose writes are still kept.
    QStringList keptWrites() const { return m_pending.describe(); }

    // The texts on show (a pair, or one of the fixed pairs above), each side
    // read whole and shown without its NULs; the stored texts as read.
    const QString &word() const { return m_word; }
    const QString &translation() const { return m_translation; }
    const QByteArray &storedText1() const { return m_text1; }
    const QByteArray &storedText2() const { return m_text2; }
    const QString &path() const { return m_path; }

    PanelDatabase &database() { return m_db; }

private:
    // Reads the rowids of the active rows: the choice.
    void count();
    // The one place a row leaves the choice without the list being read anew.
    void removeFromChoice(size_t index);
    // The row on show, unless the list was read anew since; false then.
    bool removeShownFromChoice();
    void showTexts(const char *word, const char *translation);

    RandomSource &m_random;
    PanelDatabase m_db;
    PendingVocabularies m_pending;
    bool m_failed = true;
    bool m_counted = false;   // m_rowids holds the file's active rows
    bool m_stale = false;     // the file changed since: read them again before choosing
    bool m_shownPair = false;
    std::vector<qint64> m_rowids;   // 8 bytes a row; the texts stay in the file
    size_t m_shownIndex = 0;        // the pair on show, at m_rowids[m_shownIndex]
    qint64 m_shownRowid = 0;
    std::vector<QByteArray> m_row;  // the read's buffer, kept between ticks
    QString m_path;
    QByteArray m_text1;
    QByteArray m_text2;
    QString m_word;
    QString m_translation;
};

} // namespace panel
