#include "panel/vocabulary/PanelVocabulary.h"

namespace panel {

namespace {

QByteArray literal(QByteArray text)
{
    text.replace('\'', "''");
    return '\'' + text + '\'';
}

} // namespace

QByteArray learnedStatement(const QByteArray &text1, const QByteArray &text2)
{
    return "UPDATE DATA SET active=0 WHERE Text1=" + literal(text1) + " AND Text2=" + literal(text2) + ';';
}

// Empty as the panel reads a side: no bytes, whatever the stored type, or NULL.
QByteArray emptySidesStatement()
{
    return "UPDATE DATA SET active=0 WHERE Active=1 AND (IFNULL(LENGTH(CAST(Text1 AS BLOB)),0)=0"
           " OR IFNULL(LENGTH(CAST(Text2 AS BLOB)),0)=0);";
}

QByteArray showCountStatement(int activeCount)
{
    return "UPDATE Desc SET value='" + QByteArray::number(activeCount) + "' WHERE Name='showcount'; ";
}

PanelVocabulary::PanelVocabulary(RandomSource &random)
    : m_random(random)
{
    showTexts(texts::CannotOpen, texts::SelectInConfigurator);
}

bool PanelVocabulary::open(const QString &path, Rows rows)
{
    m_path = path;
    m_failed = false;
    m_rowsPending = false;
    m_table = ResultTable();
    try {
        if (path.isEmpty())
            throw DatabaseError("no vocabulary chosen");
        m_db.open(path);
        if (rows == Rows::Deferred) {
            m_pendingCount = pendingCount();
            m_rowsPending = true;
        } else {
            reloadRows();
        }
    } catch (const DatabaseError &) {
        m_failed = true;
        m_rowsPending = false;
        m_table = ResultTable();
        m_db.close();
        m_text1.clear();
        m_text2.clear();
        showTexts(texts::CannotOpen, texts::SelectInConfigurator);
    }
    return !m_failed;
}

void PanelVocabulary::close()
{
    m_rowsPending = false;
    m_db.close();
    m_table = ResultTable();
    m_failed = true;
}

bool PanelVocabulary::hasActiveRows() const
{
    if (m_rowsPending)
        return !m_failed && m_pendingCount > 0;
    return !m_failed && m_table.hasResult() && m_table.rowCount() > 0;
}

int PanelVocabulary::activeCount() const
{
    if (m_rowsPending)
        return m_pendingCount;
    return m_table.hasResult() ? m_table.rowCount() : 0;
}

bool PanelVocabulary::loadRows()
{
    if (!m_rowsPending)
        return true;
    try {
        reloadRows();
    } catch (const DatabaseError &) {
        return false;
    }
    m_rowsPending = false;
    return true;
}

int PanelVocabulary::pendingCount()
{
    const QByteArray count = "SELECT COUNT(*) AS n FROM (" + QByteArray(ActiveRowsQuery) + ")";
    ResultTable table = m_db.query(count);
    table.selectRow(0);
    return table.fieldValue(QStringLiteral("n"), "0").toInt();
}

// The same choice as over the rows in memory: a uniform index among the
// active rows, in the order the query gives them.
PanelVocabulary::NextResult PanelVocabulary::showFirstOfDeferred()
{
    NextResult result;
    try {
        while (m_rowsPending) {
            if (m_pendingCount == 0) {
                showTexts(texts::NoActive1, texts::NoActive2);
                result.outcome = NextResult::NoActiveWords;
                return result;
            }
            const quint32 index = m_random.bounded(quint32(m_pendingCount));
            ResultTable row = m_db.query(QByteArray(ActiveRowsQuery) + " LIMIT 1 OFFSET " + QByteArray::number(index));
            if (row.rowCount() == 0) {
                // Changed since it was counted: read it whole after all.
                if (!loadRows())
                    return result;
                break;
            }
            row.selectRow(0);
            const QByteArray text1 = row.fieldValue(QStringLiteral("Text1"), {});
            const QByteArray text2 = row.fieldValue(QStringLiteral("Text2"), {});
            if (!text1.isEmpty() && !text2.isEmpty()) {
                m_text1 = text1;
                m_text2 = text2;
                m_word = QString::fromUtf8(text1);
                m_translation = QString::fromUtf8(text2);
                result.outcome = NextResult::Shown;
                return result;
            }
            m_db.execute(emptySidesStatement());
            m_pendingCount = pendingCount();
            result.removedEmptyPairs = true;
        }
    } catch (const DatabaseError &) {
        result.outcome = NextResult::Error;
        return result;
    }
    const bool removed = result.removedEmptyPairs;
    result = showNextWord();
    result.removedEmptyPairs = result.removedEmptyPairs || removed;
    return result;
}

void PanelVocabulary::reloadRows()
{
    m_table = m_db.query(ActiveRowsQuery);
}

// After a change the rows in memory are stale: they go before the new ones
// are read, so that a large vocabulary is never held twice. Should the read
// fail, the rows count as not read yet and are read again when needed.
void PanelVocabulary::requery()
{
    const int before = activeCount();
    m_table = ResultTable();
    try {
        reloadRows();
    } catch (const DatabaseError &) {
        m_rowsPending = true;
        m_pendingCount = before;
        throw;
    }
}

void PanelVocabulary::showTexts(const char *word, const char *translation)
{
    m_word = QString::fromLatin1(word);
    m_translation = QString::fromLatin1(translation);
}

PanelVocabulary::NextResult PanelVocabulary::showNextWord()
{
    if (m_rowsPending)
        return showFirstOfDeferred();
    NextResult result;
    try {
        for (;;) {
            const int rows = m_table.rowCount();
            if (rows == 0) {
                showTexts(texts::NoActive1, texts::NoActive2);
                result.outcome = NextResult::NoActiveWords;
                return result;
            }
            m_table.selectRow(int(m_random.bounded(quint32(rows))));
            const QByteArray text1 = m_table.fieldValue(QStringLiteral("Text1"), {});
            const QByteArray text2 = m_table.fieldValue(QStringLiteral("Text2"), {});
            if (!text1.isEmpty() && !text2.isEmpty()) {
                m_text1 = text1;
                m_text2 = text2;
                m_word = QString::fromUtf8(text1);
                m_translation = QString::fromUtf8(text2);
                result.outcome = NextResult::Shown;
                return result;
            }
            // One statement for every such row: marking them one by one, each
            // followed by a new query, takes minutes on a large downloaded file.
            m_db.execute(emptySidesStatement());
            requery();
            result.removedEmptyPairs = true;
        }
    } catch (const DatabaseError &) {
        result.outcome = NextResult::Error;
    }
    return result;
}

PanelVocabulary::LearnResult PanelVocabulary::learned()
{
    if (!hasActiveRows())
        return LearnResult::Ignored;
    if (!loadRows())
        return LearnResult::Error;
    try {
        m_db.execute(learnedStatement(m_text1, m_text2));
        requery();
    } catch (const DatabaseError &) {
        return LearnResult::Error;
    }
    return LearnResult::Done;
}

bool PanelVocabulary::writeShowCount()
{
    if (m_failed)
        return true;
    try {
        m_db.execute(showCountStatement(activeCount()));
    } catch (const DatabaseError &) {
        return false;
    }
    return true;
}

} // namespace panel
