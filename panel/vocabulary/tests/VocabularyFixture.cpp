/*
 * Test helpers that build a vocabulary SQLite file from Row values and read back what a panel left
 * there: the count of rows with Active=1 and the stored showcount value. Each call opens and
 * closes its own connection.
 */
#include "panel/vocabulary/tests/VocabularyFixture.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

namespace panel::test {

void writeVocabulary(const QString &path, const std::vector<Row> &rows)
{
    // OPEN_CREATE makes the file if needed, but the CREATE TABLE statements throw if the tables
    // already exist, so the path should not hold a vocabulary yet.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)");
    db.exec("CREATE TABLE Desc (Name Text, Value Text)");
    db.exec("INSERT INTO Desc VALUES ('showcount', '0')");
    // The Data rows go in as one transaction committed at the end; if an insert throws, the
    // uncommitted transaction is rolled back.
    SQLite::Transaction transaction(db);
    SQLite::Statement insert(db, "INSERT INTO Data VALUES (?, ?, ?)");
    for (const Row &row : rows) {
        // reset lets the one prepared statement run again for each row, and all three parameters
        // are bound anew.
        insert.reset();
        if (row.text1)
            insert.bind(1, row.text1->toStdString());
        else
            insert.bind(1);
        if (row.text2)
            insert.bind(2, row.text2->toStdString());
        else
            insert.bind(2);
        insert.bind(3, row.active);
        insert.exec();
    }
    transaction.commit();
}

// The panel under test may be writing the file at that moment: a short wait.
constexpr int ReaderWaitMs = 2000;

int countActive(const QString &path)
{
    // The third argument is the busy timeout in milliseconds.
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, ReaderWaitMs);
    return db.execAndGet("SELECT COUNT(*) FROM Data WHERE Active=1").getInt();
}

QByteArray showCount(const QString &path)
{
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, ReaderWaitMs);
    return QByteArray::fromStdString(db.execAndGet("SELECT Value FROM Desc WHERE Name='showcount'").getString());
}

} // namespace panel::test
