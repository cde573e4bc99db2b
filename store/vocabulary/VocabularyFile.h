#pragma once

#include "platform/LockWait.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

// The vocabulary file: table Data (Text1, Text2, Active) holds the word pairs,
// table Desc (Name, Value) the description values.
namespace store {

class TSQLite;

namespace vocabulary {
inline constexpr char CreateDataTable[] = "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)";
inline constexpr char CreateDescTable[] = "CREATE TABLE Desc (Name Text, Value Text)";
inline constexpr char InsertDataRow[] = "INSERT INTO Data Values(?,?,?)";
inline constexpr int DescriptionPieceBytes = 500;
inline constexpr int MaxDescriptionPieces = 50;
inline constexpr int MaxDescriptionBytes = DescriptionPieceBytes * MaxDescriptionPieces;
} // namespace vocabulary

struct VocabularyPair
{
    QString text1;
    QString text2;
    bool active = true;
};

struct VocabularyDescription
{
    QString description;
    QString shortDescription;
    QString author;
    QString email;
    QString url;
};

struct VocabularyContent
{
    QVector<VocabularyPair> pairs;
    VocabularyDescription description;
};

// What a whole-file save did. A failed step ends the save and rolls it back, so
// the file keeps its old content; the single description values (shortdesc,
// count, showcount, author, E-mail, Url, Version, Date) may fail one by one
// while the save goes on and commits: their statements are listed.
struct VocabularySaveReport
{
    enum class Step {
        None,        // saved
        Begin,       // no transaction: the library is missing or the file cannot be opened or locked
        DataTable,   // creating Data
        DataRow,     // inserting a pair; failedStatement is the insert
        DescTable,   // creating Desc
        DescPiece,   // inserting a description piece
        Commit,
    };

    Step failedStep = Step::None;
    QByteArray failedStatement;
    QByteArrayList failedValueStatements;

    bool saved() const { return failedStep == Step::None; }
};

// The word pairs as the writer walks them, once and in order, as UTF-8; a
// caller that keeps its pairs in another form hands them over without a copy.
class VocabularyPairSource
{
public:
    virtual ~VocabularyPairSource() = default;
    virtual qsizetype pairCount() const = 0;
    // The views stay valid until the next call.
    virtual void pairAt(qsizetype index, QByteArrayView &text1, QByteArrayView &text2, bool &active) const = 0;
};

// Rewrites (or creates) the file whole in one transaction through TLiteDB, in the
// builder's order of statements. Needs InitSqliteStore to have run.
VocabularySaveReport saveVocabularyFile(const QString &path, const VocabularyPairSource &pairs,
                                        const VocabularyDescription &description,
                                        const QDateTime &savedAtUtc = QDateTime::currentDateTimeUtc());
VocabularySaveReport saveVocabularyFile(const QString &path, const VocabularyContent &content,
                                        const QDateTime &savedAtUtc = QDateTime::currentDateTimeUtc());

// The same, answering only whether the file was saved.
bool writeVocabularyFile(const QString &path, const VocabularyContent &content,
                         const QDateTime &savedAtUtc = QDateTime::currentDateTimeUtc());

// The description's UTF-8 bytes cut into pieces of 500 bytes, at most 50; a
// character may be cut between two pieces. A longer description is cut at the
// last character that ends within 25,000 bytes, so that the file never holds
// a part of one. An empty description is one empty piece.
QByteArrayList DescriptionPieces(const QString &description);

// The statement that writes piece n (from 1). The piece is written as a plain
// literal, so that it comes back byte for byte wherever the cuts fall.
QByteArray DescriptionPieceStatement(int n, const QByteArray &piece);

// A pair's row as a statement of literals, the form a failed row is reported
// in; the writer binds the same values instead.
QByteArray DataRowStatement(QByteArrayView text1, QByteArrayView text2, bool active);

// "SELECT Value FROM Desc WHERE Name='<name>'" for one of the fixed names.
QByteArray DescriptionValueQuery(const QByteArray &name);

// The description as the builder and the configurator read it: the pieces
// Desc_1, Desc_2, ... joined as bytes up to the first one missing, then
// decoded from UTF-8, so that a character cut between pieces is whole again.
QString readVocabularyDescription(TSQLite &db);

// One description value (author, E-mail, Url, shortdesc, count, showcount):
// the first row of that exact name, through SqlLiteralToText and UTF-8
// decoding; none when the query fails or finds no row.
std::optional<QString> readDescriptionValue(TSQLite &db, const QByteArray &name);

// How long a statement that writes waits for another program's lock on the
// file before it fails; every program's writes follow it (tests shorten it
// with platform::setLockWaitBound). Reads never wait: a read at start must not
// hold back the first window.
inline constexpr int WriteLockWaitMs = int(platform::DefaultLockWait.count());

// The library's busy handler for a write's wait; its argument is the
// platform::LockWait, which ends it at its deadline or at a quit request.
int lockWaitBusyHandler(void *lockWait, int tries);
// Whether an SQLite result code (extended or not) says another connection
// holds the file: the failures a later try may get past.
bool isLockedResult(int resultCode);
// Whether a write that failed with the result code is kept and tried again:
// another connection's lock, or a file system that refused it (full, an I/O
// error, read-only), which room or rights made later may get past.
bool isKeptWriteResult(int resultCode);
// Why such a write did not land, in words for the user; the library's own
// message for any other failure.
QString keptWriteReason(int resultCode, const QString &libraryMessage);

// A side as every program reads it: the stored bytes of any storage type (an
// integer or real as its text), whole, NULL as empty. The learned mark compares
// sides in this form, so that it finds every row the readers saw whatever its
// storage type; a side is empty when it holds nothing but NULs.
inline constexpr char ShownText1[] = "coalesce(CAST(Text1 AS BLOB),'')";
inline constexpr char ShownText2[] = "coalesce(CAST(Text2 AS BLOB),'')";

// A text as every program shows and keeps it: the file format cannot hold a
// NUL character, so the NULs of a text another tool stored are dropped (the
// rest is kept).
QByteArray ShownBytes(QByteArray stored);

// The in-place changes of the screen saver and the panel. The learned mark
// takes the sides as shown (any bytes; an empty side matches NULL, an empty
// text and a zero-length blob) and marks every row that shows them; a mark
// that changes no row did not land.
QByteArray LearnedMarkStatement(const QByteArray &shownText1, const QByteArray &shownText2);
// The condition of that statement: the rows that show the pair.
QByteArray ShownPairCondition(const QByteArray &shownText1, const QByteArray &shownText2);
// Every active row with an empty side, in one statement.
QByteArray EmptySidesLearnedStatement();
// The file's own count of active rows into showcount, counted when the
// statement runs, so that a count kept by a program can never be written wrong.
QByteArray ShowCountStatement();

// The Date value: month.day.year in decimal without leading zeros, in UTC.
QByteArray VocabularyDateText(const QDateTime &moment);

} // namespace store
