#include "screensaver/run/SaverVocabulary.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QStringDecoder>

namespace saver {

namespace {

// Spelled as the saver has always sent it.
constexpr char ActivePairsQuery[] = "SElECT Text1,Text2 FROM DATA where Active=1";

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

SaverVocabulary::SaverVocabulary(RandomPick random)
    : m_random(std::move(random))
{
}

SaverVocabulary::~SaverVocabulary() = default;

void SaverVocabulary::open(const QString &vocabularyPath)
{
    m_db = std::make_unique<store::TSQLite>(vocabularyPath);
    m_noWords = false;
    // The result code is not looked at: a failed query leaves no lines.
    m_db->RunQueryBytes(ActivePairsQuery, &m_rows);
    if (m_rows.isEmpty())
        m_noWords = true;
    else
        m_rows.removeFirst();   // the column names
    m_hadPairsAtStart = !m_noWords;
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
        deactivate(line);
    }
    m_wordText = NoWordsMessage();
    m_transText = NoWordsMessage();
}

void SaverVocabulary::learnCurrent()
{
    if (m_noWords || m_rowIndex < 0 || m_rowIndex >= m_rows.size())
        return;
    deactivate(m_rows.at(m_rowIndex));
}

void SaverVocabulary::deactivate(QByteArray line)
{
    const QByteArrayList fields = store::DecodeCommaText(line);
    // Not examined: a pair the file keeps active (locked, read-only) still
    // leaves this run.
    m_db->RunQuery(store::LearnedMarkStatement(fields.value(0), fields.value(1)));
    m_rows.removeAll(line);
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
    if (m_hadPairsAtStart)
        m_db->RunQuery(store::ShowCountStatement(int(m_rows.size())));
    m_db.reset();
    m_rows.clear();
}

} // namespace saver
