#pragma once

#include "screensaver/startup/RandomPick.h"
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

    // How long the saver's own writes (a learned mark, the count at the close)
    // wait for another program's lock on the file, as the store's writer does.
    static constexpr std::chrono::milliseconds WriteWait{store::WriteLockWaitMs};

    explicit SaverVocabulary(RandomPick random, std::chrono::milliseconds writeWait = WriteWait);
    ~SaverVocabulary();
    SaverVocabulary(const SaverVocabulary &) = delete;
    SaverVocabulary &operator=(const SaverVocabulary &) = delete;

    // Opens the file, marks learned in one statement every active row with an
    // empty side (NULL counts as empty), and reads the active pairs. A file
    // that cannot be opened or read, or has no active pair, leaves NoWords set.
    void open(const QString &vocabularyPath);

    // Draws the next pair at random, the one just shown included. A pair with
    // an empty or undecodable side is never shown: it is marked learned in the
    // file and dropped, and another one is drawn. With no pair left, both
    // texts are the message.
    void drawPair();

    // The pair on show was learned: it is marked so in the file, and every
    // equal pair leaves the list (the mark covers them all). A mark that
    // cannot be written, even after waiting for another program's lock, keeps
    // the pair: false then, and also while NoWords is set.
    bool learnCurrent();

    // The count of the file's active pairs goes into its showcount, unless the
    // vocabulary had no active pair at the start; then the file is closed.
    void close();

    bool NoWords() const { return m_noWords; }
    const QString &WordText() const { return m_wordText; }
    const QString &TransText() const { return m_transText; }
    // The pairs left, one comma-text line "Text1,Text2" each, as stored.
    const QByteArrayList &Rows() const { return m_rows; }

private:
    // The statement on the file; a write that waits meets another program's
    // lock with up to writeWait of retries, any other fails at once. True
    // when it succeeded.
    bool write(const QByteArray &sql, bool wait);
    // The one statement that marks learned every active row with an empty side.
    bool markEmptySides();
    // The learned mark of a line's pair; true when it changed a row.
    bool mark(const QByteArray &line, bool wait);
    // Drops every equal line (a copy: the line may be one of Rows).
    void drop(QByteArray line);
    // A pair that cannot be shown: marked learned in the file without waiting
    // (the saver is looking for a pair to show), then dropped.
    void dropUnshowable(const QByteArray &line);

    RandomPick m_random;
    std::chrono::milliseconds m_writeWait;
    std::unique_ptr<store::TSQLite> m_db;
    QByteArrayList m_rows;
    int m_rowIndex = -1;
    bool m_noWords = true;
    bool m_hadPairsAtStart = false;
    bool m_emptySidesMarked = false;
    QString m_wordText;
    QString m_transText;
};

} // namespace saver
