#include "screensaver/run/SaverVocabulary.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QStringDecoder>

namespace saver {

namespace {

// Spelled as the saver has always sent it.
constexpr char ActivePairsQuery[] = "SElECT Text1,Text2 FROM DATA where Active=1";

// A side that comes out empty whatever its decoding: an empty or NULL value.
bool hasEmptySide(const QByteArray &line)
{
    const QByteArrayList fields = store::DecodeCommaText(line);
    return store::ShownBytes(fields.value(0)).isEmpty() || store::ShownBytes(fields.value(1)).isEmpty();
}

} // namespace

QString SaverVocabulary::NoWordsMessage()
{
    return QStringLiteral("Не могу открыть базу данных или нет активных записей!");
}

std::optional<QString> decodeStoredText(const QByteArray &utf8)
{
    // Stateless: a sequence cut off at the end is an error, not a pending state.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(store::ShownBytes(utf8));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

SaverVocabulary::SaverVocabulary(RandomPick random, std::chrono::milliseconds writeWait)
    : m_random(std::move(random))
    , m_writeWait(writeWait)
{
}

SaverVocabulary::~SaverVocabulary() = default;

void SaverVocabulary::open(const QString &vocabularyPath)
{
    m_path = vocabularyPath;
    m_db = std::make_unique<store::TSQLite>(vocabularyPath);
    read();
}

bool SaverVocabulary::retryRead()
{
    if (!m_waitingForFile)
        return false;
    read();
    return !m_waitingForFile;
}

void SaverVocabulary::read()
{
    m_noWords = false;
    // Marked one by one as they were drawn, thousands of empty rows kept the
    // first pair from the screen for many seconds. A file that cannot be
    // opened gets no statement (and the store no second message).
    m_emptySidesMarked = m_db->IsOpen && markEmptySides();
    const bool markedAny = m_emptySidesMarked && m_db->ChangeCount > 0;
    // A failed query leaves no lines; only a lock is worth another read.
    m_waitingForFile = m_db->RunQueryBytes(ActivePairsQuery, &m_rows) && m_db->Busy();
    if (m_rows.isEmpty())
        m_noWords = true;
    else
        m_rows.removeFirst();   // the column names
    // Rows marked just now were active at the start: their count is written.
    m_hadPairsAtStart = !m_noWords || markedAny;
}

void SaverVocabulary::drawPair()
{
    if (!m_pending.isEmpty())
        writeKept(platform::LockWait(ShortTry));
    while (!m_noWords) {
        m_rowIndex = m_random(int(m_rows.size()));
        const QByteArray line = m_rows.at(m_rowIndex);
        const QByteArrayList fields = store::DecodeCommaText(line);
        const std::optional<QString> word = decodeStoredText(fields.value(0));
        const std::optional<QString> translation = decodeStoredText(fields.value(1));
        m_wordText = word.value_or(QString());
        m_transText = translation.value_or(QString());
        if (!m_wordText.isEmpty() && !m_transText.isEmpty())
            return;
        dropUnshowable(line);
    }
    m_wordText = NoWordsMessage();
    m_transText = NoWordsMessage();
}

bool SaverVocabulary::learnCurrent()
{
    if (m_noWords || m_rowIndex < 0 || m_rowIndex >= m_rows.size())
        return false;
    const QByteArray line = m_rows.at(m_rowIndex);
    const QByteArrayList fields = store::DecodeCommaText(line);
    const platform::LockWait wait(m_pending.isEmpty() ? m_writeWait : ShortTry);
    if (!write(store::LearnedMarkStatement(fields.value(0), fields.value(1)), &wait)) {
        // Kept when another program held the file or the file system refused
        // it (full, an I/O error): the pair leaves all the same.
        if (!m_db || !store::isKeptWriteResult(m_db->LastError))
            return false;
        m_pending.keepMark(fields.value(0), fields.value(1));
    } else if (m_db->ChangeCount == 0) {
        return false;
    }
    drop(line);
    return true;
}

bool SaverVocabulary::writeKept(const platform::LockWait &wait)
{
    return m_pending.write(
        [this](const QByteArray &sql, const platform::LockWait &statementWait, QString &why) {
            if (write(sql, &statementWait))
                return true;
            why = m_db ? store::keptWriteReason(m_db->LastError, QString::fromUtf8(m_db->ErrorMessage)) : QString();
            return false;
        },
        wait);
}

bool SaverVocabulary::mark(const QByteArray &line)
{
    const QByteArrayList fields = store::DecodeCommaText(line);
    return write(store::LearnedMarkStatement(fields.value(0), fields.value(1))) && m_db->ChangeCount > 0;
}

bool SaverVocabulary::write(const QByteArray &sql, const platform::LockWait *wait)
{
    if (!m_db)
        return false;
    // The reads and the search for a pair to show never wait.
    return !(wait ? m_db->RunWrite(sql, *wait) : m_db->RunQuery(sql));
}

bool SaverVocabulary::markEmptySides()
{
    return write(store::EmptySidesLearnedStatement());
}

void SaverVocabulary::dropUnshowable(const QByteArray &line)
{
    if (!m_emptySidesMarked && hasEmptySide(line)) {
        // The mark at the start failed (another program held the file): one
        // statement for all of them again, rather than one for each.
        if (markEmptySides()) {
            m_emptySidesMarked = true;
            m_rows.removeIf(hasEmptySide);
            m_rowIndex = -1;
            if (m_rows.isEmpty())
                m_noWords = true;
            return;
        }
    }
    // Not shown again in this run, marked or not: one whose mark failed stays
    // active in the file, and so in the count at the close.
    mark(line);
    drop(line);
}

void SaverVocabulary::drop(QByteArray line)
{
    m_rows.removeAll(line);
    m_rowIndex = -1;
    if (m_rows.isEmpty())
        m_noWords = true;
}

void SaverVocabulary::close()
{
    close(platform::LockWait(m_writeWait));
}

void SaverVocabulary::close(const platform::LockWait &wait)
{
    if (!m_db)
        return;
    // One that had no active pair at the start keeps its count. The count is
    // the file's, taken by the statement after the kept marks: pairs whose
    // mark failed are still active there.
    if (m_hadPairsAtStart)
        m_pending.keepShowCount();
    writeKept(wait);
    m_db.reset();
    m_rows.clear();
}

QString SaverVocabulary::unwritten() const
{
    return m_pending.isEmpty() ? QString() : m_path + QStringLiteral(": ") + m_pending.describe();
}

} // namespace saver
