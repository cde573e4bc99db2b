/*
 * Tests TSQLite, a reader that returns results as comma text lines: a header of column names, then
 * one line per row. RunQuery answers false on success and true on failure. On failure LastError,
 * LastErrorText and ErrorMessage describe what went wrong. SetUp writes a three-row Data table
 * through a raw connection before each test. The tests cover quoting, NUL bytes, empty results,
 * errors, missing and non-database files, read-only opens, the hooks, and names shaped like URIs.
 */
#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QDir>
#include <QFile>

using namespace store;

namespace {

class TSQLiteTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        file = path("voc.lxdb");
        // The rows hold a value with a space, one with a comma, one with double quotes, a NULL, an
        // empty text and a UTF-8 text outside ASCII.
        raw::exec(file, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer);"
                        "INSERT INTO Data VALUES('a b','x,y',1);"
                        "INSERT INTO Data VALUES('say \"hi\"',NULL,0);"
                        "INSERT INTO Data VALUES('',"
                        "'\xc3\xa9t\xc3\xa9',1);");
    }
    QString file;
};

} // namespace

TEST_F(TSQLiteTest, HandsBackTheRowsAsCommaTextLines)
{
    TSQLite db(file);
    ASSERT_TRUE(db.IsOpen);
    EXPECT_EQ(db.LastError, 0);
    EXPECT_EQ(db.LastErrorText, NoErrorText);
    EXPECT_TRUE(db.LibVersion.startsWith(u'3'));
    EXPECT_EQ(db.LibEncoding, QStringLiteral("UTF-8"));

    QStringList lines;
    // Texts holding spaces, commas or quotes come back quoted, with inner quotes doubled. Numbers,
    // NULL, the empty text and plain text come back bare.
    EXPECT_FALSE(db.RunQuery("SELECT * FROM Data", &lines));
    const QStringList expected = {
        QStringLiteral("Text1,Text2,Active"),
        QStringLiteral("\"a b\",\"x,y\",1"),
        QStringLiteral("\"say \"\"hi\"\"\",,0"),
        QString::fromUtf8(",\xc3\xa9t\xc3\xa9,1"),
    };
    EXPECT_EQ(lines, expected);
    // Decoding a line gives back the values, with NULL decoding as an empty text.
    EXPECT_EQ(DecodeCommaText(lines.at(1)), (QStringList{"a b", "x,y", "1"}));
    EXPECT_EQ(DecodeCommaText(lines.at(2)), (QStringList{"say \"hi\"", "", "0"}));
    EXPECT_EQ(db.ColumnNames, (QByteArrayList{"Text1", "Text2", "Active"}));

    // A second query empties the list first.
    EXPECT_FALSE(db.RunQuery("SELECT Text1 FROM Data WHERE Active=0", &lines));
    EXPECT_EQ(lines, (QStringList{"Text1", "\"say \"\"hi\"\"\""}));
}

TEST_F(TSQLiteTest, AValueHoldingANulIsReadWhole)
{
    // The values hold zero bytes, stored as text and as blob, to show that values are read by
    // their byte length.
    raw::exec(file, "DELETE FROM Data; INSERT INTO Data VALUES (CAST(x'61006200' AS TEXT), CAST(x'002C63' AS BLOB), 1);"
                    "CREATE TABLE Desc (Name Text, Value Text);"
                    "INSERT INTO Desc VALUES ('author', CAST(x'41006E6E' AS TEXT)), ('Desc_1', CAST(x'640065' AS TEXT))");
    TSQLite db(file, TSQLite::OpenMode::ReadOnly);
    const QByteArrayList whole = {QByteArray("a\0b\0", 4), QByteArray("\0,c", 3), "1"};
    QByteArrayList bytes;
    EXPECT_FALSE(db.RunQueryBytes("SELECT * FROM Data", &bytes));
    ASSERT_EQ(bytes.size(), 2);
    EXPECT_EQ(DecodeCommaText(bytes.at(1)), whole);
    // ColumnValues keeps the raw bytes of the last row read.
    EXPECT_EQ(db.ColumnValues, whole);
    QStringList lines;
    EXPECT_FALSE(db.RunQuery("SELECT Text1 FROM Data", &lines));
    EXPECT_EQ(lines, (QStringList{"Text1", QString::fromUtf8("a\0b\0", 4)}));
    // The description as the builder and the configurator show it: without the NULs.
    EXPECT_EQ(readDescriptionValue(db, "author"), QStringLiteral("Ann"));
    EXPECT_EQ(readVocabularyDescription(db), QStringLiteral("de"));
}

TEST_F(TSQLiteTest, OneEmptyValueIsTwoDoubleQuotesAndNoRowsIsNoLines)
{
    TSQLite db(file);
    QStringList lines;
    EXPECT_FALSE(db.RunQuery("SELECT Text1 FROM Data WHERE Text1=''", &lines));
    // A lone empty value becomes two double quotes. An empty value inside a longer line stays
    // bare, as in the first test.
    EXPECT_EQ(lines, (QStringList{"Text1", "\"\""}));

    EXPECT_FALSE(db.RunQuery("SELECT * FROM Data WHERE Active=7", &lines));
    // No rows gives no lines at all, not even the header.
    EXPECT_TRUE(lines.isEmpty());

    lines = QStringList{QStringLiteral("old")};
    EXPECT_FALSE(db.RunQuery("UPDATE Data SET Active=0 WHERE Active=1", &lines));
    // An UPDATE clears the old list contents and returns no lines. ChangeCount reports the two
    // rows that had Active=1.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(db.ChangeCount, 2);
}

TEST_F(TSQLiteTest, FailedStatementsAnswerTrueWithTheLibrarysText)
{
    TSQLite db(file);
    QStringList lines;
    // True means failure. LastError is 1, SQLITE_ERROR, for a statement that does not parse.
    EXPECT_TRUE(db.RunQuery("SELEC nonsense", &lines));
    EXPECT_EQ(db.LastError, 1);
    EXPECT_EQ(db.LastErrorText, QString::fromUtf8(Sqlite.sqlite_error_string(1)));
    EXPECT_FALSE(db.ErrorMessage.isEmpty());
    EXPECT_TRUE(lines.isEmpty());

    // An error after some rows keeps the rows delivered before it.
    raw::exec(file, "CREATE TABLE n (v INTEGER); INSERT INTO n VALUES (1),(2),(-9223372036854775808),(4)");
    // abs of the smallest 64-bit integer overflows, so SQLite raises an error at the third row.
    // The two rows read before it stay in the list.
    EXPECT_TRUE(db.RunQuery("SELECT abs(v) FROM n ORDER BY rowid", &lines));
    EXPECT_EQ(lines, (QStringList{"abs(v)", "1", "2"}));

    // Success clears the failure.
    EXPECT_FALSE(db.RunQuery("SELECT 1"));
    EXPECT_EQ(db.LastErrorText, NoErrorText);
    EXPECT_TRUE(db.ErrorMessage.isEmpty());
}

TEST_F(TSQLiteTest, MissingFileFailsToOpenAndIsNotCreated)
{
    const QString missing = path("deleted-since-the-scan.lxdb");
    // The file does not exist and is not created, so the open fails with code 1 without raising a
    // message box.
    TSQLite db(missing);
    EXPECT_FALSE(db.IsOpen);
    EXPECT_EQ(db.LastError, 1);
    EXPECT_EQ(db.LastErrorText, QString::fromUtf8(Sqlite.sqlite_error_string(1)));
    EXPECT_FALSE(db.ErrorMessage.isEmpty());
    QStringList lines;
    // Statements on an unopened object fail and leave the list empty.
    EXPECT_TRUE(db.RunQuery("SELECT 1", &lines));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TSQLiteTest, ReadOnlyOpenReadsAndRefusesChanges)
{
    TSQLite db(file, TSQLite::OpenMode::ReadOnly);
    QStringList lines;
    EXPECT_FALSE(db.RunQuery("SELECT count(*) FROM Data", &lines));
    // Index 0 is the header, so value(1) is the count.
    EXPECT_EQ(lines.value(1), QStringLiteral("3"));
    EXPECT_TRUE(db.RunQuery("UPDATE Data SET Active=0"));
    EXPECT_EQ(db.LastError, 8);   // SQLITE_READONLY
    // A separate connection still finds two active rows, so the update changed nothing.
    EXPECT_EQ(raw::query(file, "SELECT count(*) FROM Data WHERE Active=1").value(0).value(0), "2");
}

TEST_F(TSQLiteTest, FilesThatAreNoSqlite3DatabaseFailAtTheFirstStatement)
{
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"SQLite 2 file", QByteArray("** This file contains an SQLite 2.1 database **").leftJustified(1024, '\0')},
        {"text file", QByteArray("Text1 === Text2\n").repeated(100)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        TSQLite db(f.fileName());
        QStringList lines;
        // The mismatch is reported by the first statement, with code 26, SQLITE_NOTADB, and no
        // lines.
        EXPECT_TRUE(db.RunQuery("SElECT * FROM DATA Order by Active", &lines));
        EXPECT_EQ(db.LastError, 26);   // SQLITE_NOTADB
        EXPECT_TRUE(lines.isEmpty());
    }
}

TEST_F(TSQLiteTest, HooksSeeEveryRowAndEveryStatement)
{
    TSQLite db(file);
    QByteArrayList rows;
    int done = 0;
    // OnRow gets the column count, the names joined by commas, and each row's values as one comma
    // text line.
    db.OnRow = [&](TSQLite &, int columnCount, const QByteArray &names, const QByteArray &values) {
        EXPECT_EQ(columnCount, 2);
        EXPECT_EQ(names, "Text1,Active");
        rows.append(values);
    };
    db.OnQueryDone = [&](TSQLite &sender) {
        EXPECT_EQ(&sender, &db);
        // InQuery is already false when OnQueryDone runs.
        EXPECT_FALSE(sender.InQuery);
        ++done;
    };
    EXPECT_FALSE(db.RunQuery("SELECT Text1, Active FROM Data ORDER BY rowid"));
    EXPECT_EQ(rows, (QByteArrayList{"\"a b\",1", "\"say \"\"hi\"\"\",0", ",1"}));
    EXPECT_TRUE(db.RunQuery("bad"));
    // OnQueryDone ran for the successful statement and for the failed one.
    EXPECT_EQ(done, 2);
}

TEST_F(TSQLiteTest, FileNamesThatLookLikeUrisNameFiles)
{
    // With URI names enabled in the library, "file:...?mode=memory" would open
    // no file at all; the store takes the name literally.
    const QString previous = QDir::currentPath();
    // The temporary folder becomes the working directory so the relative name lands there. The
    // previous directory is restored at the end.
    ASSERT_TRUE(QDir::setCurrent(path(QString())));
    const QString name = QStringLiteral("file:x.lxdb?mode=memory");
    // The "./" prefix keeps SQLite from reading the name as a URI, so a real file with that name
    // is created.
    raw::exec(QStringLiteral("./") + name, "CREATE TABLE t (v); INSERT INTO t VALUES ('on disk')");
    {
        TSQLite db(name);
        QStringList lines;
        EXPECT_FALSE(db.RunQuery("SELECT v FROM t", &lines));
        // The row stored on disk comes back, so the store opened the file whose name is taken
        // literally.
        EXPECT_EQ(lines.value(1), QStringLiteral("\"on disk\""));
    }
    QDir::setCurrent(previous);
}
