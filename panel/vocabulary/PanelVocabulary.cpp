#include "panel/vocabulary/PanelVocabulary.h"

#include "platform/LockWait.h"
#include "store/vocabulary/VocabularyFile.h"

namespace panel {

namespace {

// A chosen row can vanish when another program changes the file; after that
// many new readings of the list the tick ends.
constexpr int MaxRecounts = 3;

} // namespace

PanelVocabulary::PanelVocabulary(RandomSource &random)
    : m_random(random)
{
    showTexts(texts::CannotOpen, texts::SelectInConfigurator);
}

bool PanelVocabulary::open(const QString &path)
{
    m_path = path;
    m_pending.switchTo(path);
    m_failed = false;
    m_counted = false;
    m_stale = false;
    m_shownPair = false;
    m_rowids = {};
    m_text1.clear();
    m_text2.clear();
    try {
        if (path.isEmpty())
            throw DatabaseError("no vocabulary chosen");
        m_db.open(path);
        count();
    } catch (const DatabaseError &error) {
        if (error.busy() && m_db.isOpen()) {
            // Counted again at the next tick; the first window does not wait.
            showTexts("", "");
            return true;
        }
        m_failed = true;
        m_db.close();
        showTexts(texts::CannotOpen, texts::SelectInConfigurator);
    }
    return !m_failed;
}

void PanelVocabulary::close()
{
    m_db.close();
    m_rowids = {};
    m_counted = false;
    m_failed = true;
}

bool PanelVocabulary::hasActiveRows() const
{
    return !m_failed && m_counted && !m_rowids.empty();
}

void PanelVocabulary::count()
{
    // The rows of kept marks are still active in the file; they leave the
    // list as the choice meets them, so that the query stays the same however
    // many marks are kept.
    m_rowids = m_db.queryIntegers(ActiveRowsQuery);
    m_counted = true;
    m_stale = false;
}

void PanelVocabulary::removeFromChoice(size_t index)
{
    // The order of the list means nothing to the choice, so the last rowid
    // takes the place of the one that goes.
    m_rowids[index] = m_rowids.back();
    m_rowids.pop_back();
}

bool PanelVocabulary::removeShownFromChoice()
{
    if (m_shownIndex >= m_rowids.size() || m_rowids[m_shownIndex] != m_shownRowid)
        return false;
    removeFromChoice(m_shownIndex);
    return true;
}

void PanelVocabulary::showTexts(const char *word, const char *translation)
{
    m_word = QString::fromLatin1(word);
    m_translation = QString::fromLatin1(translation);
}

PanelVocabulary::NextResult PanelVocabulary::showNextWord()
{
    NextResult result;
    if (m_failed)
        return result;
    // The pairs the count leaves out change when kept marks land.
    if (!m_pending.isEmpty() && m_pending.write(platform::LockWait(PendingVocabularies::shortTry())))
        m_stale = true;
    try {
        int recounts = 0;
        for (;;) {
            if (!m_counted || m_stale)
                count();
            if (m_rowids.empty()) {
                showTexts(texts::NoActive1, texts::NoActive2);
                m_shownPair = true;
                result.outcome = NextResult::NoActiveWords;
                return result;
            }
            const size_t index = m_random.bounded(quint32(m_rowids.size()));
            if (!m_db.queryRow(PairQuery, m_rowids[index], m_row)) {
                // Deleted or learned by another program since the list was
                // read; a save in the builder renumbers every row, so the
                // whole list is read again rather than one rowid dropped.
                if (++recounts > MaxRecounts)
                    return result;
                m_stale = true;
                continue;
            }
            // Kept as stored for the learned mark, shown without NULs.
            const QByteArray &text1 = m_row[0];
            const QByteArray &text2 = m_row[1];
            if (m_pending.current().holdsMark(text1, text2)) {
                removeFromChoice(index);
                continue;
            }
            const QByteArray shown1 = store::ShownBytes(text1);
            const QByteArray shown2 = store::ShownBytes(text2);
            if (!shown1.isEmpty() && !shown2.isEmpty()) {
                m_text1 = text1;
                m_text2 = text2;
                m_word = QString::fromUtf8(shown1);
                m_translation = QString::fromUtf8(shown2);
                m_shownIndex = index;
                m_shownRowid = m_rowids[index];
                m_shownPair = true;
                result.outcome = NextResult::Shown;
                return result;
            }
            // One statement for every such row: marking them one by one, each
            // followed by a new count, takes minutes on a large downloaded file.
            m_db.execute(store::EmptySidesLearnedStatement());
            m_stale = true;
            result.removedEmptyPairs = true;
        }
    } catch (const DatabaseError &) {
        result.outcome = NextResult::Error;
        if (m_shownPair && m_pending.current().holdsMark(m_text1, m_text2)) {
            showTexts("", "");
            m_shownPair = false;
        }
    }
    return result;
}

PanelVocabulary::LearnResult PanelVocabulary::learned()
{
    if (!hasActiveRows())
        return LearnResult::Ignored;
    int changed = 0;
    try {
        const platform::LockWait wait(m_pending.current().isEmpty() ? platform::lockWaitBound()
                                                                    : PendingVocabularies::shortTry());
        changed = m_db.execute(store::LearnedMarkStatement(m_text1, m_text2), wait);
        if (changed == 0)
            return LearnResult::Error;
    } catch (const DatabaseError &error) {
        if (!error.keptOut())
            return LearnResult::Error;
        m_pending.current().keepMark(m_text1, m_text2);
        // Any other row of the pair leaves the choice when it is met.
        removeShownFromChoice();
        return LearnResult::Kept;
    }
    if (changed == 1 && removeShownFromChoice())
        return LearnResult::Done;
    // The pair stood in more rows than the one on show.
    try {
        count();
    } catch (const DatabaseError &) {
        // Read again before the next pair is chosen.
        m_stale = true;
    }
    return LearnResult::Done;
}

bool PanelVocabulary::writeShowCount(const platform::LockWait &wait)
{
    if (m_failed)
        return true;
    // Behind kept marks, whose rows it counts; with them at the next chance.
    store::PendingWrites &kept = m_pending.current();
    if (!kept.isEmpty()) {
        kept.keepShowCount();
        return false;
    }
    try {
        m_db.execute(store::ShowCountStatement(), wait);
    } catch (const DatabaseError &error) {
        if (error.keptOut())
            kept.keepShowCount();
        return false;
    }
    return true;
}

void PanelVocabulary::writeKept(const platform::LockWait &wait)
{
    if (m_pending.write(wait))
        m_stale = true;
}

} // namespace panel
