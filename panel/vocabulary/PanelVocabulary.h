#pragma once

#include "panel/vocabulary/PanelDatabase.h"
#include "panel/vocabulary/RandomSource.h"

#include <QByteArray>
#include <QString>

// The open vocabulary of the panel: its active rows held in memory, the
// choice of the pair on show, the learned mark and the showcount write-back.
namespace panel {

inline constexpr char ActiveRowsQuery[] = "Select * from DATA WHERE Active=1";

// The texts shown in place of a pair.
namespace texts {
inline constexpr char CannotOpen[] = "Cannot open the vocabulary";
inline constexpr char SelectInConfigurator[] = "Select vocabularies in configurator.";
inline constexpr char NoActive1[] = "Current vocabulary have";
inline constexpr char NoActive2[] = "no active words.";
} // namespace texts

// The learned mark of one pair: every row with that word and translation, the
// stored bytes placed as literals with their apostrophes doubled.
QByteArray learnedStatement(const QByteArray &text1, const QByteArray &text2);
// Every active row with an empty or NULL side, in one statement.
QByteArray emptySidesStatement();
// "UPDATE Desc SET value='N' WHERE Name='showcount'; "
QByteArray showCountStatement(int activeCount);

class PanelVocabulary
{
public:
    explicit PanelVocabulary(RandomSource &random);

    // Opens the file (existing files only) and reads its active rows. On
    // failure the panel has no vocabulary (failed() true, no rows) and the
    // failure texts are on show. An empty path fails.
    //
    // Deferred counts the active rows only, so that the first pair of a large
    // vocabulary is read alone; the rows are read by loadRows(), or by the
    // first operation that needs them.
    enum class Rows { Now, Deferred };
    bool open(const QString &path, Rows rows = Rows::Now);
    // Reads the active rows if they were deferred; false when that failed.
    bool loadRows();
    // Closes the file; the panel then has no vocabulary.
    void close();

    bool failed() const { return m_failed; }
    // False while no vocabulary is open or the open one has no active rows.
    bool hasActiveRows() const;
    int activeCount() const;

    struct NextResult
    {
        enum Outcome { Shown, NoActiveWords, Error } outcome = Error;
        bool removedEmptyPairs = false;   // the word timer starts its period anew
    };
    // Chooses the next pair uniformly among the active rows. Pairs with an
    // empty (or NULL) side are all marked learned in one statement and the rows
    // read again, until a complete pair is chosen or none is left. On an error
    // the pair on show stays.
    NextResult showNextWord();

    enum class LearnResult { Done, Ignored, Error };
    // Marks the pair on show learned and reads the active rows again; the
    // caller then shows the next word. Ignored without a vocabulary or rows.
    LearnResult learned();

    // Writes the number of active rows into showcount, unless no vocabulary is
    // open; false when the statement failed.
    bool writeShowCount();

    // The texts on show (a pair, or one of the fixed pairs above).
    const QString &word() const { return m_word; }
    const QString &translation() const { return m_translation; }
    const QByteArray &storedText1() const { return m_text1; }
    const QByteArray &storedText2() const { return m_text2; }
    const QString &path() const { return m_path; }

    PanelDatabase &database() { return m_db; }

private:
    void reloadRows();
    void requery();
    int pendingCount();
    NextResult showFirstOfDeferred();
    void showTexts(const char *word, const char *translation);

    RandomSource &m_random;
    PanelDatabase m_db;
    ResultTable m_table;
    bool m_failed = true;
    bool m_rowsPending = false;   // counted, not read yet
    int m_pendingCount = 0;
    QString m_path;
    QByteArray m_text1;
    QByteArray m_text2;
    QString m_word;
    QString m_translation;
};

} // namespace panel
