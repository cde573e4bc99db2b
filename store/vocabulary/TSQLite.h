#pragma once

#include "store/vocabulary/VocabularyFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// The simple query class: one object owns one private handle on one existing
// file and runs one statement at a time, handing the result back as lines of
// comma text (line 0 the column names, then one line per row; see CommaText.h).
// No busy handler: a file another program holds locked fails at once (a
// writer sets the store's write wait for its statement).
//
// It never creates a file: a missing file fails to open, as any failed open,
// so a stale list entry or a vocabulary deleted since a scan leaves nothing
// behind; nor does it open anything but a regular file. Both modes open the
// file for reading and writing where its permissions allow, so that a hot
// journal left by a program that died in a save is rolled back at the first
// read; ReadOnly then refuses every statement that would change the file.
//
// With the library missing (SqliteLoaded false) the creation and every query
// show the store's message box and fail.
class TSQLite
{
public:
    enum class OpenMode { ReadWrite, ReadOnly };

    using RowHook = std::function<void(TSQLite &sender, int columnCount, const QByteArray &namesText,
                                       const QByteArray &valuesText)>;
    using QueryDoneHook = std::function<void(TSQLite &sender)>;
    // One result row's values as the library's bytes, a NULL as a null view;
    // valid until the visitor returns.
    using RowVisitor = std::function<void(const QByteArrayView *values, int columnCount)>;

    explicit TSQLite(const QString &fileName, OpenMode mode = OpenMode::ReadWrite);
    ~TSQLite();
    TSQLite(const TSQLite &) = delete;
    TSQLite &operator=(const TSQLite &) = delete;

    // Answers true when the statement FAILED. With a target the list is emptied
    // and receives the result lines, decoded from UTF-8; a statement without
    // rows leaves it empty. NULL values come as empty items. A value is read
    // whole by its length, a NUL inside it included (see ShownBytes).
    bool RunQuery(const QByteArray &sql, QStringList *target = nullptr);
    // The same with the lines kept as the library's bytes, for values that need
    // not be whole UTF-8 on their own (description pieces).
    bool RunQueryBytes(const QByteArray &sql, QByteArrayList *target);
    // The same, with each row handed to the visitor as it comes instead of
    // being made comma text: for reads of many rows. A visitor that throws
    // ends the statement, which then fails.
    bool RunQueryRows(const QByteArray &sql, const RowVisitor &visit);
    // A statement that writes: the same, but another program's lock on the
    // file is waited for, until the wait is over (the store's write wait by
    // default).
    bool RunWrite(const QByteArray &sql);
    bool RunWrite(const QByteArray &sql, const platform::LockWait &wait);
    // The last statement failed because another program held the file.
    bool Busy() const;

    // The text of a result code: the library's for a failure, NoErrorText for 0.
    // Also where the missing library is reported (then the text is empty).
    static QString ErrorText(int code);

    sqlite3 *Handle = nullptr;
    QString LastErrorText;
    bool IsOpen = false;
    bool InQuery = false;
    // 1 until the open succeeds, then the result code of the last statement.
    qint32 LastError = 1;
    QString LibVersion;
    QString LibEncoding;
    QByteArrayList ColumnNames;    // of the current row
    QByteArrayList ColumnValues;   // of the current row
    RowHook OnRow;
    QueryDoneHook OnQueryDone;
    QByteArray ErrorMessage;       // the library's message of the last failed open or statement
    qint32 ChangeCount = 0;

private:
    bool run(const QByteArray &sql, QStringList *target, QByteArrayList *byteTarget);
    int execute(const QByteArray &sql);
    // False when the row could not be taken.
    bool takeRow(sqlite3_stmt *statement, int columnCount);

    QStringList *Target = nullptr;
    QByteArrayList *ByteTarget = nullptr;
    const RowVisitor *m_visitor = nullptr;
    std::vector<QByteArrayView> m_views;
    bool m_firstRow = true;
    QByteArray m_namesText;        // of the running statement
    QByteArray m_valuesText;       // reused from row to row
    std::vector<const char *> m_items;   // the current row's names or values as C strings
};

} // namespace store
