#include "store/vocabulary/PendingWrites.h"

#include "store/vocabulary/VocabularyFile.h"

#include <QStringList>

namespace store {

void PendingWrites::keepMark(const QByteArray &shownText1, const QByteArray &shownText2)
{
    if (!holdsMark(shownText1, shownText2))
        m_marks.append({shownText1, shownText2});
}

bool PendingWrites::holdsMark(const QByteArray &shownText1, const QByteArray &shownText2) const
{
    for (const Pair &pair : m_marks) {
        if (pair.text1 == shownText1 && pair.text2 == shownText2)
            return true;
    }
    return false;
}

bool PendingWrites::write(const Runner &run, const platform::LockWait &wait)
{
    bool landed = false;
    while (!m_marks.isEmpty()) {
        const Pair &pair = m_marks.front();
        if (!run(LearnedMarkStatement(pair.text1, pair.text2), wait, m_why))
            return landed;
        m_marks.removeFirst();
        landed = true;
    }
    if (m_showCount) {
        if (!run(ShowCountStatement(), wait, m_why))
            return landed;
        m_showCount = false;
        landed = true;
    }
    return landed;
}

QString PendingWrites::describe() const
{
    QStringList what;
    if (!m_marks.isEmpty())
        what.append(m_marks.size() == 1 ? QStringLiteral("1 learned mark")
                                        : QStringLiteral("%1 learned marks").arg(m_marks.size()));
    if (m_showCount)
        what.append(QStringLiteral("the count of active words"));
    if (what.isEmpty())
        return QString();
    QString text = what.join(QStringLiteral(" and "));
    if (!m_why.isEmpty())
        text += QStringLiteral(" (") + m_why + u')';
    return text;
}

} // namespace store
