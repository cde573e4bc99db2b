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
    m_db = std::make_unique<store::TSQLite>(vocabularyPath);
    m_noWords = false;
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
    if (!mark(line, true))
        return false;
    drop(line);
    return true;
}

bool SaverVocabulary::mark(const QByteArray &line, bool wait)
{
    const QByteArrayList fields = store::DecodeCommaText(line);
    return write(store::LearnedMarkStatement(fields.value(0), fields.value(1)), wait) && m_db->ChangeCount > 0;
}

bool SaverVocabulary::write(const QByteArray &sql, bool wait)
{
    if (!m_db)
        return false;
    // The reads and the search for a pair to show never wait.
    return !(wait ? m_db->RunWrite(sql, int(m_writeWait.count())) : m_db->RunQuery(sql));
}

bool SaverVocabulary::markEmptySides()
{
    return write(store::EmptySidesLearnedStatement(), false);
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
    mark(line, false);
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
    if (!m_db)
        return;
    // One that had no active pair at the start keeps its count. The count is
    // the file's, taken by the statement: pairs whose mark failed are still
    // active there.
    if (m_hadPairsAtStart)
        write(store::ShowCountStatement(), true);
    m_db.reset();
    m_rows.clear();
}

} // namespace saver
