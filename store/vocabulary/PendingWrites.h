#pragma once

#include "platform/LockWait.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The in-place changes of one vocabulary file (learned marks, showcount) that
// were kept out (another program's lock past the write wait, or a file system
// that refused them: full, an I/O error, read-only): kept until they land,
// so that a pair learned is not shown again meanwhile, nor lost without a word.
namespace store {

// Why a write did not land, when another program held the file.
inline constexpr const char *HeldByAnotherProgram = platform::LockHeldReason;

class PendingWrites
{
public:
    // Runs one statement that writes within the wait: true when it landed;
    // otherwise why it did not, in words for the user.
    using Runner = std::function<bool(const QByteArray &sql, const platform::LockWait &wait, QString &why)>;

    void keepMark(const QByteArray &shownText1, const QByteArray &shownText2);
    // Written after every kept mark: its statement counts the file's rows.
    void keepShowCount() { m_showCount = true; }

    bool holdsMark(const QByteArray &shownText1, const QByteArray &shownText2) const;
    bool isEmpty() const { return m_marks.isEmpty() && !m_showCount; }

    // Writes what is kept, the marks first (many to a statement), each
    // statement within the one wait, until one fails: what landed leaves.
    // True when anything landed.
    bool write(const Runner &run, const platform::LockWait &wait);

    // "1 learned mark and the count of active words (<why>)"; empty when
    // nothing is kept.
    QString describe() const;

private:
    struct Pair
    {
        QByteArray text1;
        QByteArray text2;
    };
    QList<Pair> m_marks;
    bool m_showCount = false;
    QString m_why;   // of the last write that failed
};

} // namespace store
