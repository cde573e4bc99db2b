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

// Every active row with an empty side; NULL reads as empty, so it counts too.
constexpr char EmptySidesLearnedStatement[] =
    "UPDATE Data SET Active=0 WHERE Active=1 AND (Text1 IS NULL OR Text1='' OR Text2 IS NULL OR Text2='')";

// A side that comes out empty whatever its decoding: an empty or NULL value.
bool hasEmptySide(const QByteArray &line)
{
    const QByteArrayList fields = store::DecodeCommaText(line);
    return fields.value(0).isEmpty() || fields.value(1).isEmpty();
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
    QString text = decoder.decode(utf8);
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
    m_db = std::make_unique<store::TSQLite>(vocabularyPath);
    m_noWords = false;
    m_activeDropped.clear();
    // Marked one by one as they were drawn, thousands of empty rows kept the
    // first pair from the screen for many seconds. A file that cannot be
    // opened gets no statement (and the store no second message).
    m_emptySidesMarked = m_db->IsOpen && markEmptySides();
    const bool markedAny = m_emptySidesMarked && m_db->ChangeCount > 0;
    // The result code is not looked at: a failed query leaves no lines.
    m_db->RunQueryBytes(ActivePairsQuery, &m_rows);
    if (m_rows.isEmpty())
        m_noWords = true;
    else
        m_rows.removeFirst();   // the column names
    // Rows marked just now were active at the start: their count is written.
    m_hadPairsAtStart = !m_noWords || markedAny;
}

void SaverVocabulary::drawPair()
{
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
    if (!write(store::LearnedMarkStatement(fields.value(0), fields.value(1)), true))
        return false;
    drop(line, true);
    return true;
}

bool SaverVocabulary::write(const QByteArray &sql, bool wait)
{
    if (!m_db)
        return false;
    // Set for this statement only: the reads and the search for a pair to
    // show never wait.
    const bool waits = wait && m_db->IsOpen && store::Sqlite.sqlite_busy_timeout;
    if (waits)
        store::Sqlite.sqlite_busy_timeout(m_db->Handle, int(m_writeWait.count()));
    const bool failed = m_db->RunQuery(sql);
    if (waits)
        store::Sqlite.sqlite_busy_timeout(m_db->Handle, 0);
    return !failed;
}

bool SaverVocabulary::markEmptySides()
{
    return write(EmptySidesLearnedStatement, false);
}

void SaverVocabulary::dropUnshowable(const QByteArray &line)
{
    if (!m_emptySidesMarked && hasEmptySide(line)) {
        // The mark at the start failed (another program held the file): one
        // statement for all of them again, rather than one for each.
        if (markEmptySides()) {
            m_emptySidesMarked = true;
            m_rows.removeIf(hasEmptySide);
            m_activeDropped.removeIf(hasEmptySide);
            m_rowIndex = -1;
            if (m_rows.isEmpty())
                m_noWords = true;
            return;
        }
    }
    const QByteArrayList fields = store::DecodeCommaText(line);
    drop(line, write(store::LearnedMarkStatement(fields.value(0), fields.value(1)), false));
}

void SaverVocabulary::drop(QByteArray line, bool marked)
{
    const qsizetype removed = m_rows.removeAll(line);
    // Not shown again in this run, but still active in the file and so counted.
    if (!marked) {
        for (qsizetype i = 0; i < removed; ++i)
            m_activeDropped.append(line);
    }
    m_rowIndex = -1;
    if (m_rows.isEmpty())
        m_noWords = true;
}

void SaverVocabulary::close()
{
    if (!m_db)
        return;
    // A vocabulary whose pairs were all learned or dropped in this run has
    // none active any more; one that had none at the start keeps its count.
    // The count is the file's: pairs whose mark failed are still active there.
    if (m_hadPairsAtStart)
        write(store::ShowCountStatement(int(m_rows.size() + m_activeDropped.size())), true);
    m_db.reset();
    m_rows.clear();
    m_activeDropped.clear();
}

} // namespace saver
