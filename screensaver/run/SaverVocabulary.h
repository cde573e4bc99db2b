#pragma once

#include "screensaver/startup/RandomPick.h"
#include "platform/LockWait.h"
#include "store/vocabulary/PendingWrites.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace store {
class TSQLite;
}

// The vocabulary of a saver run: its active pairs, read once at the start,
// the pair on show, and the two changes the saver makes in the file: the
// learned mark of a pair and, at the close, the count of the pairs left.
namespace saver {

// The text of a stored side, decoded from UTF-8; none when it holds a
// malformed sequence.
std::optional<QString> decodeStoredText(const QByteArray &utf8);

class SaverVocabulary
{
public:
    // "Не могу открыть базу данных или нет активных записей!", shown as word and
    // translation when there is no pair to show.
    static QString NoWordsMessage();

    // The saver's own writes (a learned mark, the count at the close) wait
    // for another program's lock on the file, for the store's write wait
    // unless told otherwise; a try while writes are kept is short (the
    // animation must not stop).
    static constexpr std::chrono::milliseconds ShortTry{20};

    explicit SaverVocabulary(RandomPick random, std::chrono::milliseconds writeWait = platform::lockWaitBound());
    ~SaverVocabulary();
    SaverVocabulary(const SaverVocabulary &) = delete;
    SaverVocabulary &operator=(const SaverVocabulary &) = delete;

    // Opens the file, marks learned in one statement every active row with an
    // empty side (NULL counts as empty), and reads the active pairs. A file
    // that cannot be opened or read, or has no active pair, leaves NoWords set.
    // One that another program holds locked is read again by retryRead().
    void open(const QString &vocabularyPath);
    // The first read met another program's lock and has not succeeded yet.
    bool waitingForFile() const { return m_waitingForFile; }
    // The first read once more, while waitingForFile(); true when it read
    // the pairs now (NoWords then tells whether there are any).
    bool retryRead();

    // Draws the next pair at random, the one just shown included, after a
    // short try of the marks kept. A pair with an empty or undecodable side
    // is never shown: it is marked learned in the file and dropped, and
    // another one is drawn. With no pair left, both texts are the message.
    void drawPair();

    // The pair on show was learned: it is marked so in the file, and every
    // equal pair leaves the list (the mark covers them all). A mark another
    // program's lock or the file system (full, an I/O error, read-only) keeps
    // out is kept and written at the next pairs or the close. A mark the file
    // refuses otherwise keeps the pair: false then, and also while NoWords is
    // set.
    bool learnCurrent();

    // The marks kept, then the count of the file's active pairs into its
    // showcount (unless the vocabulary had no active pair at the start), all
    // within the one wait; then the file is closed.
    void close();
    void close(const platform::LockWait &wait);
    // What close() could not write: "<path>: <what> (<why>)", or empty.
    QString unwritten() const;
    // Writes were kept out (another program's lock, a file system that
    // refused them) and have not landed since.
    bool hasKeptWrites() const { return !m_pending.isEmpty(); }

    bool NoWords() const { return m_noWords; }
    const QString &WordText() const { return m_wordText; }
    const QString &TransText() const { return m_transText; }
    // The pairs left, one comma-text line "Text1,Text2" each, as stored.
    const QByteArrayList &Rows() const { return m_rows; }

private:
    // The statement on the file; a write given a wait meets another
    // program's lock with retries until the wait is over, any other fails at
    // once. True when it succeeded.
    bool write(const QByteArray &sql, const platform::LockWait *wait = nullptr);
    // The kept writes within the wait; true when any landed.
    bool writeKept(const platform::LockWait &wait);
    void read();
    // The one statement that marks learned every active row with an empty side.
    bool markEmptySides();
    // The learned mark of a line's pair, without waiting; true when it
    // changed a row.
    bool mark(const QByteArray &line);
    // Drops every equal line (a copy: the line may be one of Rows).
    void drop(QByteArray line);
    // A pair that cannot be shown: marked learned in the file without waiting
    // (the saver is looking for a pair to show), then dropped.
    void dropUnshowable(const QByteArray &line);

    RandomPick m_random;
    std::chrono::milliseconds m_writeWait;
    QString m_path;
    std::unique_ptr<store::TSQLite> m_db;
    store::PendingWrites m_pending;
    bool m_waitingForFile = false;
    QByteArrayList m_rows;
    int m_rowIndex = -1;
    bool m_noWords = true;
    bool m_hadPairsAtStart = false;
    bool m_emptySidesMarked = false;
    QString m_wordText;
    QString m_transText;
};

} // namespace saver
