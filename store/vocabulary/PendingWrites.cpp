#include "store/vocabulary/PendingWrites.h"

#include "store/vocabulary/VocabularyFile.h"

#include <QStringList>

#include <algorithm>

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

namespace {

// Once one mark has landed, the rest land many to a statement: each statement
// is a transaction of its own, and one per mark made thousands of kept marks
// cost seconds of syncs on the window's thread. The first goes alone, because
// under a lock that has not ended a statement does its whole search before it
// fails, and a try is made at every turn. A statement's conditions stay well
// within SQLite's expression depth.
constexpr qsizetype MarksPerStatement = 64;

} // namespace

bool PendingWrites::write(const Runner &run, const platform::LockWait &wait)
{
    bool landed = false;
    while (!m_marks.isEmpty()) {
        const qsizetype count = landed ? std::min(m_marks.size(), MarksPerStatement) : 1;
        QByteArray sql = "UPDATE Data SET Active=0 WHERE ";
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                sql += " OR ";
            sql += '(' + ShownPairCondition(m_marks[i].text1, m_marks[i].text2) + ')';
        }
        if (!run(sql, wait, m_why))
            return landed;
        m_marks.remove(0, count);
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
