/*
 * Writes a vocabulary file as one transaction on a TLiteDB: it drops and recreates the Data and
 * Desc tables, inserts every pair through one prepared statement, stores the description in
 * numbered pieces, then adds the fixed Desc values and commits. Any failure before the commit
 * returns a report naming the failed step and its statement, and the Transaction guard rolls
 * everything back. The read side takes a TSQLite and rejoins the pieces, removing NULs from what
 * it shows. The rest builds the SQL for marking pairs learned and recounting them, sorts library
 * result codes into lock and kept-write cases, and provides the busy handler that waits on a
 * platform::LockWait.
 */
#include "store/vocabulary/VocabularyFile.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqlLiteral.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TLiteDB.h"
#include "store/vocabulary/TSQLite.h"
#include "platform/FileReplace.h"
#include "platform/LockWait.h"

#include <QStringEncoder>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace store {

namespace {

QByteArray lit(const QString &text)
{
    return TextToSqlLiteral(text.toUtf8());
}

QByteArray number(qsizetype value)
{
    return QByteArray::number(qlonglong(value));
}

// The first field of the first row of a one-column query, as stored.
std::optional<QByteArray> firstValue(TSQLite &db, const QByteArray &sql)
{
    QByteArrayList lines;
    if (db.RunQueryBytes(sql, &lines) || lines.size() < 2)
        return std::nullopt;
    const QByteArrayList fields = DecodeCommaText(lines.at(1));
    return fields.isEmpty() ? QByteArray() : fields.front();
}

// Rolls back unless committed; BeginTransaction takes the database's lock
// even when its statement fails, so that case only unlocks.
class Transaction
{
public:
    explicit Transaction(TLiteDB &db) : m_db(db), m_begun(db.BeginTransaction()) {}
    ~Transaction()
    {
        // After any commit attempt, whether it succeeded or not, the destructor has nothing left
        // to do.
        if (m_finished)
            return;
        if (m_begun)
            m_db.RollbackTransaction();
        else
            m_db.Unlock();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool begun() const { return m_begun; }
    bool commit()
    {
        // Set before committing so that the destructor never rolls back a second time after the
        // explicit ROLLBACK below.
        m_finished = true;
        if (m_db.CommitTransaction())
            return true;
        // A failed commit may leave the transaction open.
        m_db.RunQuery("ROLLBACK");
        return false;
    }

private:
    TLiteDB &m_db;
    const bool m_begun;
    bool m_finished = false;
};

} // namespace

// The pieces are cut by bytes, so a character may be split between two pieces;
// readVocabularyDescription joins the bytes before decoding. An empty description still gives one
// empty piece because the loop is a do-while.
QByteArrayList DescriptionPieces(const QString &description)
{
    QByteArray bytes = description.toUtf8();
    if (bytes.size() > vocabulary::MaxDescriptionBytes) {
        // Say the bound is 100 and a three-byte character sits at bytes 98 to 100: bytes 100 and
        // 99 are continuation bytes, so end stops at 98 and the character is dropped whole.
        qsizetype end = vocabulary::MaxDescriptionBytes;
        // Back to the lead byte of the character the bound falls in.
        while (end > 0 && (uchar(bytes.at(end)) & 0xC0) == 0x80)
            --end;
        bytes.truncate(end);
    }
    QByteArrayList pieces;
    qsizetype offset = 0;
    do {
        pieces.append(bytes.mid(offset, vocabulary::DescriptionPieceBytes));
        offset += vocabulary::DescriptionPieceBytes;
    } while (offset < bytes.size() && pieces.size() < vocabulary::MaxDescriptionPieces);
    return pieces;
}

// Pieces are named Desc_1, Desc_2 and so on, the order in which readVocabularyDescription reads
// them until one is missing.
QByteArray DescriptionPieceStatement(int n, const QByteArray &piece)
{
    return "INSERT INTO Desc Values('Desc_" + QByteArray::number(n) + "'," + PlainSqlLiteral(piece) + ")";
}

// Used in the save only to report a failed row as the literal statement it stands for.
QByteArray DataRowStatement(QByteArrayView text1, QByteArrayView text2, bool active)
{
    QByteArray sql("INSERT INTO Data Values(");
    AppendTextToSqlLiteral(sql, text1);
    sql.append(',');
    AppendTextToSqlLiteral(sql, text2);
    sql.append(active ? ",'1')" : ",'0')");
    return sql;
}

QByteArray DescriptionValueQuery(const QByteArray &name)
{
    return "SELECT Value FROM Desc WHERE Name=" + PlainSqlLiteral(name);
}

// Month, day and year of the UTC date, unpadded and joined by dots, month first.
QByteArray VocabularyDateText(const QDateTime &moment)
{
    const QDate date = moment.toUTC().date();
    return QByteArray::number(date.month()) + '.' + QByteArray::number(date.day()) + '.'
           + QByteArray::number(date.year());
}

namespace {

// The pairs of a content, encoded pair by pair into one reused buffer.
class ContentPairs : public VocabularyPairSource
{
public:
    // Keeps a reference, so the vector must outlive the object; saveVocabularyFile passes a
    // temporary that lives through the whole call.
    explicit ContentPairs(const QVector<VocabularyPair> &pairs) : m_pairs(pairs) {}

    qsizetype pairCount() const override { return m_pairs.size(); }
    void pairAt(qsizetype index, QByteArrayView &text1, QByteArrayView &text2, bool &active) const override
    {
        const VocabularyPair &pair = m_pairs.at(index);
        // Both texts are encoded into one buffer, so the views stay valid only until the next
        // pairAt call. The stateless encoder keeps each pair independent of the one before.
        m_buffer.resize(m_encoder.requiredSpace(pair.text1.size() + pair.text2.size()));
        char *middle = m_encoder.appendToBuffer(m_buffer.data(), pair.text1);
        char *end = m_encoder.appendToBuffer(middle, pair.text2);
        text1 = QByteArrayView(m_buffer.constData(), middle);
        text2 = QByteArrayView(middle, end);
        active = pair.active;
    }

private:
    const QVector<VocabularyPair> &m_pairs;
    mutable QByteArray m_buffer;
    mutable QStringEncoder m_encoder{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

} // namespace

VocabularySaveReport saveVocabularyFile(const QString &path, const VocabularyContent &content,
                                        const QDateTime &savedAtUtc)
{
    return saveVocabularyFile(path, ContentPairs(content.pairs), content.description, savedAtUtc);
}

VocabularySaveReport saveVocabularyFile(const QString &path, const VocabularyPairSource &pairs,
                                        const VocabularyDescription &description, const QDateTime &savedAtUtc)
{
    using Step = VocabularySaveReport::Step;
    VocabularySaveReport report;
    const auto fail = [&report](Step step, const QByteArray &statement) {
        report.failedStep = step;
        report.failedStatement = statement;
        return report;
    };

    // TLiteDB opens with the create flag, so a new file comes into being here.
    TLiteDB db(path);
    Transaction transaction(db);
    // Without the transaction the drops below would take effect one by one.
    if (!transaction.begun())
        return fail(Step::Begin, "BEGIN IMMEDIATE");

    // The result is ignored: on a new file there is no table to drop.
    db.RunQuery("DROP TABLE Data");
    if (!db.RunQuery(vocabulary::CreateDataTable))
        return fail(Step::DataTable, vocabulary::CreateDataTable);
    // The rows go in through one prepared statement with bound values, each
    // value the text its literal would have stored.
    qsizetype activeCount = 0;
    const qsizetype count = pairs.pairCount();
    // Declared after the transaction, so the statement is finalized before the transaction's
    // destructor rolls back or unlocks.
    TLiteStatement insert(db, vocabulary::InsertDataRow);
    QByteArray buffer1;
    QByteArray buffer2;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArrayView text1;
        QByteArrayView text2;
        bool active = false;
        pairs.pairAt(i, text1, text2, active);
        // A NUL cannot stand in a file's text: every reader would cut it there.
        const bool holdsNul = text1.contains('\0') || text2.contains('\0');
        // The checks short-circuit, so the first failing bind or run stops the save, and the whole
        // transaction is rolled back.
        if (holdsNul || !insert.bindText(1, StoredLiteralText(text1, buffer1))
            || !insert.bindText(2, StoredLiteralText(text2, buffer2))
            || !insert.bindText(3, active ? "1" : "0") || !insert.run())
            return fail(Step::DataRow, DataRowStatement(text1, text2, active));
        if (active)
            ++activeCount;
    }

    // Ignored as well, for the same reason as dropping Data.
    db.RunQuery("DROP  Table Desc");
    if (!db.RunQuery(vocabulary::CreateDescTable))
        return fail(Step::DescTable, vocabulary::CreateDescTable);
    const QByteArrayList pieces = DescriptionPieces(description.description);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray statement = DescriptionPieceStatement(int(i + 1), pieces.at(i));
        if (!db.RunQuery(statement))
            return fail(Step::DescPiece, statement);
    }

    const VocabularyDescription &d = description;
    // count covers every pair and showcount only the active ones; ShowCountStatement can recompute
    // showcount later from Data.
    const QByteArray values[] = {
        "INSERT INTO Desc Values('shortdesc'," + lit(d.shortDescription) + ")",
        "INSERT INTO Desc Values('count','" + number(count) + "')",
        "INSERT INTO Desc Values('showcount','" + number(activeCount) + "')",
        "INSERT INTO Desc Values('author'," + lit(d.author) + ")",
        "INSERT INTO Desc Values('E-mail'," + lit(d.email) + ")",
        "INSERT INTO Desc Values('Url'," + lit(d.url) + ")",
        "INSERT INTO Desc Values('Version','1')",
        "INSERT INTO Desc Values('Date'," + TextToSqlLiteral(VocabularyDateText(savedAtUtc)) + ")",
    };
    // These failures are only collected: the save still commits, and the caller sees them in
    // failedValueStatements.
    for (const QByteArray &statement : values) {
        if (!db.RunQuery(statement))
            report.failedValueStatements.append(statement);
    }

    if (!transaction.commit())
        return fail(Step::Commit, "COMMIT");
    return report;
}

bool writeVocabularyFile(const QString &path, const VocabularyContent &content, const QDateTime &savedAtUtc)
{
    return saveVocabularyFile(path, content, savedAtUtc).saved();
}

QString readVocabularyDescription(TSQLite &db)
{
    QByteArray bytes;
    // Stops at the first piece that is missing or whose query fails, so a gap hides the pieces
    // after it.
    for (int n = 1; n <= vocabulary::MaxDescriptionPieces; ++n) {
        const std::optional<QByteArray> piece = firstValue(db, DescriptionValueQuery("Desc_" + QByteArray::number(n)));
        if (!piece)
            break;
        bytes.append(*piece);
    }
    // Decoded only after joining, so a character split across two pieces is whole again.
    return QString::fromUtf8(ShownBytes(bytes));
}

std::optional<QString> readDescriptionValue(TSQLite &db, const QByteArray &name)
{
    const std::optional<QByteArray> value = firstValue(db, DescriptionValueQuery(name));
    if (!value)
        return std::nullopt;
    return QString::fromUtf8(SqlLiteralToText(ShownBytes(*value)));
}

bool isLockedResult(int resultCode)
{
    // Extended codes keep the primary code in the low byte: 517 & 0xff gives 5, SQLITE_BUSY.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

bool isKeptWriteResult(int resultCode)
{
    const int primary = resultCode & 0xff;
    // Results for which a failed write is reported with a reason, as keptWriteReason gives it,
    // rather than as a plain failure.
    return isLockedResult(resultCode) || primary == SQLITE_FULL || primary == SQLITE_IOERR
        || primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN;
}

QString keptWriteReason(int resultCode, const QString &libraryMessage)
{
    if (isLockedResult(resultCode))
        return QString::fromLatin1(platform::LockHeldReason);
    if ((resultCode & 0xff) == SQLITE_FULL)
        return platform::writeErrorText(ENOSPC);
    return libraryMessage;
}

// Returning 0 ends the library's retries and the statement fails busy; returning 1 makes it try
// again after the sleep.
int lockWaitBusyHandler(void *lockWait, int)
{
    const auto &wait = *static_cast<const platform::LockWait *>(lockWait);
    const std::chrono::milliseconds left = wait.left();
    if (left <= std::chrono::milliseconds(0))
        return 0;
    // Short sleeps, so that a quit request is seen soon.
    std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(2)));
    return 1;
}

QByteArray ShownPairCondition(const QByteArray &shownText1, const QByteArray &shownText2)
{
    // Compared as bytes in a blob literal, which carries any byte; the cast
    // keeps a text and a blob of the same bytes equal.
    const auto side = [](const char *shown, const QByteArray &text) -> QByteArray {
        // Each side compares bytes, so "ab" becomes X'6162', and a NUL or invalid UTF-8 inside the
        // shown text still matches exactly.
        return "CAST(" + QByteArray(shown) + " AS BLOB)=X'" + text.toHex() + "'";
    };
    return side(ShownText1, shownText1) + " AND " + side(ShownText2, shownText2);
}

QByteArray LearnedMarkStatement(const QByteArray &shownText1, const QByteArray &shownText2)
{
    return "UPDATE Data SET Active=0 WHERE " + ShownPairCondition(shownText1, shownText2);
}

QByteArray EmptySidesLearnedStatement()
{
    // Nothing but NULs: every hex digit of the stored bytes is 0 (NULL and an
    // empty value give no digits).
    return "UPDATE Data SET Active=0 WHERE Active=1 AND (trim(hex(Text1),'0')='' OR trim(hex(Text2),'0')='')";
}

QByteArray ShownBytes(QByteArray stored)
{
    // Takes its argument by value, so removing the NULs leaves the caller's bytes untouched.
    if (stored.contains('\0'))
        stored.removeIf([](char c) { return c == '\0'; });
    return stored;
}

QByteArray ShowCountStatement()
{
    // Recounts showcount from the active rows of Data, so it matches after LearnedMarkStatement
    // has run.
    return "UPDATE Desc SET value=(SELECT COUNT(*) FROM Data WHERE Active=1) WHERE Name='showcount'";
}

} // namespace store
