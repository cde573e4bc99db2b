#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/SqlLiteral.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QFile>
#include <iterator>
#include <cstdio>

using namespace store;

namespace {

class VocabularyFileTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        file = path("voc.lxdb");
    }

    static VocabularyContent sample()
    {
        VocabularyContent c;
        c.pairs = {{"dog", "Hund", true}, {"it's", "es ist", false}, {"cat", "Katze", true}};
        c.description = {"A small vocabulary.", "Animals", "A. Author", "a@example.org", "https://example.org"};
        return c;
    }

    raw::Rows descRows() const { return raw::query(file, "SELECT Name, Value FROM Desc ORDER BY rowid"); }

    QString file;
};

QString repeated(char c, int n) { return QString(n, QLatin1Char(c)); }

} // namespace

TEST_F(VocabularyFileTest, WritesTheTablesAndTheDescriptionInOrder)
{
    const QDateTime saved(QDate(2008, 2, 14), QTime(23, 30), Qt::UTC);
    ASSERT_TRUE(writeVocabularyFile(file, sample(), saved));

    EXPECT_EQ(raw::query(file, "SELECT sql FROM sqlite_master ORDER BY name"),
              (raw::Rows{{vocabulary::CreateDataTable}, {vocabulary::CreateDescTable}}));
    EXPECT_EQ(raw::query(file, "SELECT Text1, Text2, Active, typeof(Active) FROM Data ORDER BY rowid"),
              (raw::Rows{{"dog", "Hund", "1", "integer"},
                         {"it's", "es ist", "0", "integer"},
                         {"cat", "Katze", "1", "integer"}}));
    EXPECT_EQ(descRows(), (raw::Rows{{"Desc_1", "A small vocabulary."},
                                     {"shortdesc", "Animals"},
                                     {"count", "3"},
                                     {"showcount", "2"},
                                     {"author", "A. Author"},
                                     {"E-mail", "a@example.org"},
                                     {"Url", "https://example.org"},
                                     {"Version", "1"},
                                     {"Date", "2.14.2008"}}));
    EXPECT_EQ(raw::integrityCheck(file), "ok");
}

TEST_F(VocabularyFileTest, DateIsTheDayInUtc)
{
    // 02:00 on the 15th five hours east of Greenwich is still the 14th in UTC.
    const QDateTime east(QDate(2008, 2, 15), QTime(2, 0), Qt::OffsetFromUTC, 5 * 3600);
    EXPECT_EQ(VocabularyDateText(east), "2.14.2008");
    EXPECT_EQ(VocabularyDateText(QDateTime(QDate(2024, 12, 1), QTime(0, 0), Qt::UTC)), "12.1.2024");
}

TEST_F(VocabularyFileTest, RewritingReplacesTheWholeContent)
{
    ASSERT_TRUE(writeVocabularyFile(file, sample()));
    VocabularyContent smaller;
    smaller.pairs = {{"one", "eins", false}};
    ASSERT_TRUE(writeVocabularyFile(file, smaller));
    EXPECT_EQ(raw::query(file, "SELECT Text1, Text2, Active FROM Data"), (raw::Rows{{"one", "eins", "0"}}));
    const raw::Rows desc = descRows();
    ASSERT_EQ(desc.size(), 9);
    EXPECT_EQ(desc.at(0), (QByteArrayList{"Desc_1", ""}));
    EXPECT_EQ(desc.at(2), (QByteArrayList{"count", "1"}));
    EXPECT_EQ(desc.at(3), (QByteArrayList{"showcount", "0"}));
}

TEST_F(VocabularyFileTest, FailedSaveKeepsTheOldContent)
{
    ASSERT_TRUE(writeVocabularyFile(file, sample()));
    const raw::Rows data = raw::query(file, "SELECT * FROM Data");
    const raw::Rows desc = descRows();

    // A NUL inside a word cuts its statement short, so the insert fails.
    VocabularyContent broken = sample();
    broken.pairs.append({QStringLiteral("bad") + QChar(0) + QStringLiteral("word"), "x", true});
    broken.pairs.append({"after", "the failure", true});
    EXPECT_FALSE(writeVocabularyFile(file, broken));
    EXPECT_EQ(raw::query(file, "SELECT * FROM Data"), data);
    EXPECT_EQ(descRows(), desc);

    // The writer's lock was released: the next save goes through.
    EXPECT_TRUE(writeVocabularyFile(file, VocabularyContent()));
}

TEST_F(VocabularyFileTest, UnwritablePlaceFailsWithoutCreatingAnything)
{
    EXPECT_FALSE(writeVocabularyFile(path("missing-folder/voc.lxdb"), sample()));
    EXPECT_FALSE(QFile::exists(path("missing-folder")));
}

TEST_F(VocabularyFileTest, DescriptionIsCutIntoPiecesOf500Bytes)
{
    const struct
    {
        const char *name;
        int bytes;
        int pieces;
        int lastPieceBytes;
    } cases[] = {
        {"empty", 0, 1, 0},
        {"one byte", 1, 1, 1},
        {"exactly 500", 500, 1, 500},
        {"501", 501, 2, 1},
        {"1200", 1200, 3, 200},
        {"exactly 25,000", 25000, 50, 500},
        {"25,001 loses its last byte", 25001, 50, 500},
        {"30,000", 30000, 50, 500},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VocabularyContent content;
        content.description.description = repeated('d', c.bytes);
        ASSERT_TRUE(writeVocabularyFile(file, content));
        const raw::Rows pieces = raw::query(file, "SELECT Name, Value FROM Desc WHERE Name LIKE 'Desc\\_%' ESCAPE '\\' "
                                                  "ORDER BY rowid");
        ASSERT_EQ(pieces.size(), c.pieces);
        for (int i = 0; i < c.pieces; ++i)
            EXPECT_EQ(pieces.at(i).at(0), "Desc_" + QByteArray::number(i + 1));
        EXPECT_EQ(pieces.last().at(1).size(), c.lastPieceBytes);

        TSQLite db(file, TSQLite::OpenMode::ReadOnly);
        EXPECT_EQ(readVocabularyDescription(db), repeated('d', qMin(c.bytes, 25000)));
    }
}

TEST_F(VocabularyFileTest, DescriptionComesBackByteForByteWhereverTheCutsFall)
{
    const QString e = QString::fromUtf8("\xc3\xa9");   // two bytes in UTF-8
    const struct
    {
        const char *name;
        QString description;
    } cases[] = {
        {"character cut between pieces", repeated('a', 499) + e + QStringLiteral("b")},
        {"apostrophe as byte 500", repeated('a', 499) + QStringLiteral("'bc")},
        {"apostrophe as byte 501", repeated('a', 500) + QStringLiteral("'bc")},
        {"apostrophes at both ends", QStringLiteral("'quoted'")},
        {"runs of apostrophes", QStringLiteral("a''b'''c d''")},
        {"run across a cut", repeated('a', 498) + QStringLiteral("''''z")},
        {"lines and any unicode", QString::fromUtf8("Zeile 1\r\nZeile 2 \xf0\x9f\x98\x80 \xd0\xb4 \"q\" ; -- %")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VocabularyContent content;
        content.description.description = c.description;
        ASSERT_TRUE(writeVocabularyFile(file, content));
        TSQLite db(file, TSQLite::OpenMode::ReadOnly);
        EXPECT_EQ(readVocabularyDescription(db), c.description);
    }
    const QByteArrayList cut = DescriptionPieces(repeated('a', 499) + e);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut.at(0).right(1), "\xc3");
    EXPECT_EQ(cut.at(1), "\xa9");
}

TEST_F(VocabularyFileTest, ReadersStopAtTheFirstMissingPieceAndReportMissingValues)
{
    raw::exec(file, QByteArray("CREATE TABLE Desc (Name Text, Value Text);"
                               "INSERT INTO Desc VALUES ('Desc_1', 'first ');"
                               "INSERT INTO Desc VALUES ('Desc_3', 'third');"
                               "INSERT INTO Desc VALUES ('author', 'Ann');"
                               "INSERT INTO Desc VALUES ('author', 'Bob');"
                               "INSERT INTO Desc VALUES ('Author', 'Case');"
                               "INSERT INTO Desc VALUES ('count', '12');"));
    TSQLite db(file, TSQLite::OpenMode::ReadOnly);
    EXPECT_EQ(readVocabularyDescription(db), QStringLiteral("first "));
    EXPECT_EQ(readDescriptionValue(db, "author"), QStringLiteral("Ann"));
    EXPECT_EQ(readDescriptionValue(db, "count"), QStringLiteral("12"));
    EXPECT_EQ(readDescriptionValue(db, "E-mail"), std::nullopt);

    const QString empty = path("empty.lxdb");
    raw::exec(empty, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)");
    TSQLite noDesc(empty, TSQLite::OpenMode::ReadOnly);
    EXPECT_EQ(readVocabularyDescription(noDesc), QString());
    EXPECT_EQ(readDescriptionValue(noDesc, "showcount"), std::nullopt);
}

TEST_F(VocabularyFileTest, WordsGoInAndComeOutAndNeverChangeAStatement)
{
    const QString hostile[] = {
        QStringLiteral("it's"),
        QStringLiteral("'); DROP TABLE Data; --"),
        QStringLiteral("x' OR '1'='1"),
        QStringLiteral("\"double\" \"quoted\""),
        QStringLiteral("semi;colon -- comment /* c */"),
        QStringLiteral("100% _under_"),
        QStringLiteral("a,b c"),
        QStringLiteral("line\nbreak\ttab"),
        QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a \xf0\x9f\x90\x95 \xc3\xa9"),
        QStringLiteral("'tis"),
        QStringLiteral("dogs'"),
        QStringLiteral("a''b"),
        QStringLiteral("'"),
        QString(),
    };
    VocabularyContent content;
    for (const QString &word : hostile)
        content.pairs.append({word, word + QStringLiteral(" (2)"), true});
    content.description.author = QStringLiteral("O'Brien; DROP TABLE Desc");
    ASSERT_TRUE(writeVocabularyFile(file, content));

    TSQLite db(file);
    QStringList lines;
    ASSERT_FALSE(db.RunQuery("SElECT * FROM DATA Order by Active", &lines));
    ASSERT_EQ(lines.size(), int(std::size(hostile)) + 1);
    for (size_t i = 0; i < std::size(hostile); ++i) {
        SCOPED_TRACE(hostile[i].toStdString());
        const QStringList fields = DecodeCommaText(lines.at(qsizetype(i) + 1));
        ASSERT_EQ(fields.size(), 3);
        // Only the apostrophe normalisation of the literal applies.
        const QString expected = QString::fromUtf8(SqlLiteralToText(hostile[i].toUtf8()));
        EXPECT_EQ(QString::fromUtf8(SqlLiteralToText(fields.at(0).toUtf8())), expected);
        EXPECT_EQ(fields.at(2), QStringLiteral("1"));
    }
    EXPECT_EQ(readDescriptionValue(db, "author"), QStringLiteral("O'Brien; DROP TABLE Desc"));
    EXPECT_EQ(raw::query(file, "SELECT count(*) FROM sqlite_master"), (raw::Rows{{"2"}}));
}

TEST_F(VocabularyFileTest, LearnedMarkFindsAWordWithAnApostropheAndShowCountIsUpdated)
{
    VocabularyContent content;
    content.pairs = {{"it's", "c'est", true}, {"dog", "chien", true}, {"it's", "c'est", true}, {"its", "c'est", true}};
    ASSERT_TRUE(writeVocabularyFile(file, content));

    TSQLite db(file);
    QStringList lines;
    ASSERT_FALSE(db.RunQuery("SElECT Text1,Text2 FROM DATA where Active=1", &lines));
    ASSERT_EQ(lines.size(), 5);
    const QStringList shown = DecodeCommaText(lines.at(1));
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement(shown.at(0).toUtf8(), shown.at(1).toUtf8())));
    EXPECT_EQ(db.ChangeCount, 2);
    EXPECT_EQ(raw::query(file, "SELECT Active FROM Data ORDER BY rowid"), (raw::Rows{{"0"}, {"1"}, {"0"}, {"1"}}));

    EXPECT_FALSE(db.RunQuery(ShowCountStatement()));
    EXPECT_EQ(readDescriptionValue(db, "showcount"), QStringLiteral("2"));
}

TEST_F(VocabularyFileTest, LearnedMarkOfAnEmptySideAlsoFindsNull)
{
    VocabularyContent content;
    content.pairs = {{"word", "", true}, {"", "", true}, {"word", "Wort", true}};
    ASSERT_TRUE(writeVocabularyFile(file, content));
    TSQLite db(file);
    ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES('word', NULL, '1')"));
    ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES(NULL, NULL, '1')"));
    ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES(NULL, 'Wort', '1')"));

    // Each pair as the reader hands it on: a NULL side as an empty text.
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement("word", "")));
    EXPECT_EQ(db.ChangeCount, 2);
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement("", "")));
    EXPECT_EQ(db.ChangeCount, 2);
    EXPECT_EQ(raw::query(file, "SELECT Active FROM Data ORDER BY rowid"),
              (raw::Rows{{"0"}, {"0"}, {"1"}, {"0"}, {"0"}, {"1"}}));
}

TEST_F(VocabularyFileTest, ReportNamesTheFailedStepAndStatementAndLeavesTheFileByteForByte)
{
    const QString nul = QStringLiteral("bad") + QChar(0) + QStringLiteral("word");
    struct Case
    {
        const char *name;
        QByteArray prepare;   // run on the saved file before the failing save
        VocabularyContent content;
        VocabularySaveReport::Step step;
        QByteArray statementStart;
    };
    VocabularyContent badRow = sample();
    badRow.pairs.insert(1, {nul, "x", true});
    VocabularyContent badPiece = sample();
    badPiece.description.description = nul;
    const Case cases[] = {
        {"Data is a view", "DROP TABLE Data; CREATE VIEW Data AS SELECT 1", sample(),
         VocabularySaveReport::Step::DataTable, vocabulary::CreateDataTable},
        {"a row cannot be inserted", "", badRow, VocabularySaveReport::Step::DataRow,
         "INSERT INTO Data Values('bad"},
        {"Desc is a view", "DROP TABLE Desc; CREATE VIEW Desc AS SELECT 1", sample(),
         VocabularySaveReport::Step::DescTable, vocabulary::CreateDescTable},
        {"a piece cannot be inserted", "", badPiece, VocabularySaveReport::Step::DescPiece,
         "INSERT INTO Desc Values('Desc_1','bad"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        ASSERT_TRUE(writeVocabularyFile(file, sample()));
        if (!c.prepare.isEmpty())
            raw::exec(file, c.prepare);
        QFile before(file);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();

        const VocabularySaveReport report = saveVocabularyFile(file, c.content);
        EXPECT_FALSE(report.saved());
        EXPECT_EQ(report.failedStep, c.step);
        EXPECT_TRUE(report.failedStatement.startsWith(c.statementStart)) << report.failedStatement.constData();

        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
}

TEST_F(VocabularyFileTest, SingleValuesThatFailAreReportedAndTheSaveCommits)
{
    VocabularyContent content = sample();
    content.description.author = QStringLiteral("An") + QChar(0) + QStringLiteral("n");
    const VocabularySaveReport report = saveVocabularyFile(file, content);
    EXPECT_TRUE(report.saved());
    ASSERT_EQ(report.failedValueStatements.size(), 1);
    EXPECT_TRUE(report.failedValueStatements.front().startsWith("INSERT INTO Desc Values('author','An"));
    EXPECT_EQ(raw::query(file, "SELECT count(*) FROM Data"), (raw::Rows{{"3"}}));
    EXPECT_EQ(raw::query(file, "SELECT Value FROM Desc WHERE Name='author'"), raw::Rows());
    EXPECT_EQ(raw::query(file, "SELECT Value FROM Desc WHERE Name='Url'"), (raw::Rows{{"https://example.org"}}));
}

TEST_F(VocabularyFileTest, SavesToANameWhoseFileWasDeletedOrReplacedSinceItWasOpened)
{
    ASSERT_TRUE(writeVocabularyFile(file, sample()));
    VocabularyContent one;
    one.pairs = {{"one", "eins", true}};

    ASSERT_TRUE(QFile::remove(file));
    EXPECT_TRUE(writeVocabularyFile(file, one)) << "after the file was deleted";
    EXPECT_EQ(raw::query(file, "SELECT Text1 FROM Data"), (raw::Rows{{"one"}}));

    // Another program writes a new copy beside it and renames it over the name.
    const QString copy = path("copy.lxdb");
    raw::exec(copy, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)");
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
    VocabularyContent two;
    two.pairs = {{"two", "zwei", false}};
    EXPECT_TRUE(writeVocabularyFile(file, two)) << "after a rename over the file";
    EXPECT_EQ(raw::query(file, "SELECT Text1, Active FROM Data"), (raw::Rows{{"two", "0"}}));
    EXPECT_EQ(raw::integrityCheck(file), "ok");
}
