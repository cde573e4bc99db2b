#pragma once

#include "screensaver/startup/RandomPick.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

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

    explicit SaverVocabulary(RandomPick random);
    ~SaverVocabulary();
    SaverVocabulary(const SaverVocabulary &) = delete;
    SaverVocabulary &operator=(const SaverVocabulary &) = delete;

    // Opens the file and reads its active pairs; a file that cannot be opened
    // or read, or has no active pair, leaves NoWords set.
    void open(const QString &vocabularyPath);

    // Draws the next pair at random, the one just shown included. A pair with
    // an empty or undecodable side is never shown: it is marked learned in the
    // file and dropped, and another one is drawn. With no pair left, both
    // texts are the message.
    void drawPair();

    // The pair on show was learned: it is marked so in the file, and every
    // equal pair leaves the list (the mark covers them all). Nothing happens
    // while NoWords is set.
    void learnCurrent();

    // The count of pairs left goes into the file's showcount, unless the
    // vocabulary had no active pair at the start; then the file is closed.
    void close();

    bool NoWords() const { return m_noWords; }
    const QString &WordText() const { return m_wordText; }
    const QString &TransText() const { return m_transText; }
    // The pairs left, one comma-text line "Text1,Text2" each, as stored.
    const QByteArrayList &Rows() const { return m_rows; }

private:
    // Marks the pair of the line learned in the file and drops every equal line
    // (a copy: the line may be one of Rows).
    void deactivate(QByteArray line);

    RandomPick m_random;
    std::unique_ptr<store::TSQLite> m_db;
    QByteArrayList m_rows;
    int m_rowIndex = -1;
    bool m_noWords = true;
    bool m_hadPairsAtStart = false;
    QString m_wordText;
    QString m_transText;
};

} // namespace saver
