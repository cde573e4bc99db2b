/*
 * Tests writing and reading vocabulary files. Data holds word pairs with an Active flag, and Desc
 * holds name and value rows for the description. sample gives three pairs and a full description,
 * and descRows reads Desc in insertion order through a raw connection. The checks compare exact
 * stored bytes, row order and storage types. They cover the Desc layout and date format, rewrites,
 * failed saves that must leave the old content, and the 500-byte cutting of the description up to
 * its 25,000-byte bound. They also cover hostile words, the learned mark and showcount statements,
 * reports of failed steps, and files replaced under the writer.
 */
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
        // Two of the three pairs are active, which gives showcount 2. The apostrophe exercises
        // quoting.
        c.pairs = {{"dog", "Hund", true}, {"it's", "es ist", false}, {"cat", "Katze", true}};
        // The values fill the description, short description, author, e-mail and URL, in the order
        // the Desc rows below show them.
        c.description = {"A small vocabulary.", "Animals", "A. Author", "a@example.org", "https://example.org"};
        return c;
    }

    raw::Rows descRows() const { return raw::query(file, "SELECT Name, Value FROM Desc ORDER BY rowid"); }

    QString file;
};

// Each character is Latin-1 and takes one byte in UTF-8, so n is also the byte length.
QString repeated(char c, int n) { return QString(n, QLatin1Char(c)); }

} // namespace

TEST_F(VocabularyFileTest, WritesTheTablesAndTheDescriptionInOrder)
{
    const QDateTime saved(QDate(2008, 2, 14), QTime(23, 30), Qt::UTC);
    ASSERT_TRUE(writeVocabularyFile(file, sample(), saved));

    // Sorted by name, Data comes before Desc. Each stored sql must equal the writer's statement
    // exactly.
    EXPECT_EQ(raw::query(file, "SELECT sql FROM sqlite_master ORDER BY name"),
              (raw::Rows{{vocabulary::CreateDataTable}, {vocabulary::CreateDescTable}}));
    EXPECT_EQ(raw::query(file, "SELECT Text1, Text2, Active, typeof(Active) FROM Data ORDER BY rowid"),
              (raw::Rows{{"dog", "Hund", "1", "integer"},
                         {"it's", "es ist", "0", "integer"},
                         {"cat", "Katze", "1", "integer"}}));
    // Desc holds the description pieces, then shortdesc and count of all pairs. Next come
    // showcount of active pairs, author, E-mail, Url and Version. Date comes last, as
    // month.day.year without leading zeros.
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
    // Neither month nor day is padded with a zero.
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
    // All nine Desc rows are written again even when empty, and count and showcount follow the new
    // pairs.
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
    // The bad pair comes after the three good ones and another pair follows it. The old rows can
    // survive only if the whole save is rolled back.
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
    // Not even the folder is created.
    EXPECT_FALSE(QFile::exists(path("missing-folder")));
}

TEST_F(VocabularyFileTest, DescriptionIsCutIntoPiecesOf500Bytes)
{
    // Each case gives the description length in bytes, the expected number of Desc_ pieces and the
    // size of the last piece. For example 1200 = 500 + 500 + 200 gives three pieces. At most 50
    // pieces are written, so bytes past 25,000 are dropped, and an empty description still gives
    // one empty piece.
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
        // The backslash escapes the underscore, which LIKE otherwise treats as any single
        // character.
        const raw::Rows pieces = raw::query(file, "SELECT Name, Value FROM Desc WHERE Name LIKE 'Desc\\_%' ESCAPE '\\' "
                                                  "ORDER BY rowid");
        ASSERT_EQ(pieces.size(), c.pieces);
        for (int i = 0; i < c.pieces; ++i)
            EXPECT_EQ(pieces.at(i).at(0), "Desc_" + QByteArray::number(i + 1));
        EXPECT_EQ(pieces.last().at(1).size(), c.lastPieceBytes);

        TSQLite db(file, TSQLite::OpenMode::ReadOnly);
        // Reading joins the pieces back together, capped at the 25,000-byte bound.
        EXPECT_EQ(readVocabularyDescription(db), repeated('d', qMin(c.bytes, 25000)));
    }
}

TEST_F(VocabularyFileTest, DescriptionComesBackByteForByteWhereverTheCutsFall)
{
    const QString e = QString::fromUtf8("\xc3\xa9");   // two bytes in UTF-8
    // Each description meets a piece boundary awkwardly. A two-byte character sits at bytes 500
    // and 501, apostrophes sit at or beside the cut, and runs of apostrophes cross it (498 a's put
    // four apostrophes at bytes 499 to 502). Every one must read back unchanged.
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
    // Over the bound the cut falls before the character the bound would split.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x90\x95");
    // With 24,999 one-byte characters, a four-byte or two-byte character would straddle byte
    // 25,000 and is dropped. With 24,998 or 24,996 such characters, the two-byte or four-byte
    // character ends exactly at byte 25,000 and is kept.
    const struct
    {
        const char *name;
        QString description;
        QString kept;
    } overBound[] = {
        {"emoji across byte 25,000", repeated('x', 24999) + emoji, repeated('x', 24999)},
        {"two-byte character across it", repeated('x', 24999) + e, repeated('x', 24999)},
        {"a character ending at it", repeated('x', 24998) + e + QStringLiteral("z"), repeated('x', 24998) + e},
        {"emoji ending at it", repeated('x', 24996) + emoji + e, repeated('x', 24996) + emoji},
    };
    for (const auto &c : overBound) {
        SCOPED_TRACE(c.name);
        VocabularyContent content;
        content.description.description = c.description;
        ASSERT_TRUE(writeVocabularyFile(file, content));
        const raw::Rows last = raw::query(file, "SELECT Value FROM Desc WHERE Name='Desc_50'");
        ASSERT_EQ(last.size(), 1);
        // Decoding and re-encoding the last piece gives the same bytes only if it holds whole
        // characters.
        EXPECT_TRUE(QString::fromUtf8(last.at(0).at(0)).toUtf8() == last.at(0).at(0)) << "a part of a character";
        TSQLite db(file, TSQLite::OpenMode::ReadOnly);
        EXPECT_EQ(readVocabularyDescription(db), c.kept);
    }
    // Below the bound the cut falls at exactly 500 bytes, even inside a character, so its two
    // bytes end up in different pieces.
    const QByteArrayList cut = DescriptionPieces(repeated('a', 499) + e);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_EQ(cut.at(0).right(1), "\xc3");
    EXPECT_EQ(cut.at(1), "\xa9");
}

TEST_F(VocabularyFileTest, ReadersStopAtTheFirstMissingPieceAndReportMissingValues)
{
    // Desc_2 is missing, author is stored twice, and a third name differs from it only in case.
    raw::exec(file, QByteArray("CREATE TABLE Desc (Name Text, Value Text);"
                               "INSERT INTO Desc VALUES ('Desc_1', 'first ');"
                               "INSERT INTO Desc VALUES ('Desc_3', 'third');"
                               "INSERT INTO Desc VALUES ('author', 'Ann');"
                               "INSERT INTO Desc VALUES ('author', 'Bob');"
                               "INSERT INTO Desc VALUES ('Author', 'Case');"
                               "INSERT INTO Desc VALUES ('count', '12');"));
    TSQLite db(file, TSQLite::OpenMode::ReadOnly);
    // Reading stops at the gap, so Desc_3 is ignored.
    EXPECT_EQ(readVocabularyDescription(db), QStringLiteral("first "));
    // The first of the two author rows wins, and names are matched by case.
    EXPECT_EQ(readDescriptionValue(db, "author"), QStringLiteral("Ann"));
    EXPECT_EQ(readDescriptionValue(db, "count"), QStringLiteral("12"));
    // A missing name gives nullopt, not an empty text.
    EXPECT_EQ(readDescriptionValue(db, "E-mail"), std::nullopt);

    const QString empty = path("empty.lxdb");
    raw::exec(empty, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)");
    TSQLite noDesc(empty, TSQLite::OpenMode::ReadOnly);
    // Without a Desc table the description reads as empty and every value as missing.
    EXPECT_EQ(readVocabularyDescription(noDesc), QString());
    EXPECT_EQ(readDescriptionValue(noDesc, "showcount"), std::nullopt);
}

TEST_F(VocabularyFileTest, WordsGoInAndComeOutAndNeverChangeAStatement)
{
    // The words hold apostrophes, statement separators, comment marks, LIKE wildcards, commas,
    // control characters, several scripts and the null string. Each must be stored as data without
    // altering any statement.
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
    // One header line plus one line per word shows that no statement was cut short or split.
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
    // Only the two tables exist, so no word dropped or created one.
    EXPECT_EQ(raw::query(file, "SELECT count(*) FROM sqlite_master"), (raw::Rows{{"2"}}));
}

TEST_F(VocabularyFileTest, LearnedMarkFindsAWordWithAnApostropheAndShowCountIsUpdated)
{
    VocabularyContent content;
    // The first pair is stored twice, and a near twin without the apostrophe is stored as well.
    content.pairs = {{"it's", "c'est", true}, {"dog", "chien", true}, {"it's", "c'est", true}, {"its", "c'est", true}};
    ASSERT_TRUE(writeVocabularyFile(file, content));

    TSQLite db(file);
    QStringList lines;
    ASSERT_FALSE(db.RunQuery("SElECT Text1,Text2 FROM DATA where Active=1", &lines));
    ASSERT_EQ(lines.size(), 5);
    const QStringList shown = DecodeCommaText(lines.at(1));
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement(shown.at(0).toUtf8(), shown.at(1).toUtf8())));
    // Both copies of the apostrophe pair are marked, and the twin without the apostrophe is not.
    EXPECT_EQ(db.ChangeCount, 2);
    EXPECT_EQ(raw::query(file, "SELECT Active FROM Data ORDER BY rowid"), (raw::Rows{{"0"}, {"1"}, {"0"}, {"1"}}));

    EXPECT_FALSE(db.RunQuery(ShowCountStatement()));
    // The dog pair and the twin stay active, and ShowCountStatement writes that count of 2 into
    // Desc.
    EXPECT_EQ(readDescriptionValue(db, "showcount"), QStringLiteral("2"));
}

TEST_F(VocabularyFileTest, LearnedMarkOfAnEmptySideAlsoFindsNull)
{
    VocabularyContent content;
    // The writer stores empty sides as empty text. The inserts below add the same shapes with NULL
    // sides.
    content.pairs = {{"word", "", true}, {"", "", true}, {"word", "Wort", true}};
    ASSERT_TRUE(writeVocabularyFile(file, content));
    TSQLite db(file);
    ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES('word', NULL, '1')"));
    ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES(NULL, NULL, '1')"));
    ASSERT_FALSE(db.RunQuery("INSERT INTO Data VALUES(NULL, 'Wort', '1')"));

    // Each pair as the reader hands it on: a NULL side as an empty text.
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement("word", "")));
    // The empty-text row and the NULL row for word with an empty translation are both marked.
    EXPECT_EQ(db.ChangeCount, 2);
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement("", "")));
    // The pair with two empty sides matches the empty-text row and the all-NULL row. Both rows
    // carrying Wort stay active.
    EXPECT_EQ(db.ChangeCount, 2);
    EXPECT_EQ(raw::query(file, "SELECT Active FROM Data ORDER BY rowid"),
              (raw::Rows{{"0"}, {"0"}, {"1"}, {"0"}, {"0"}, {"1"}}));
}

TEST_F(VocabularyFileTest, ReportNamesTheFailedStepAndStatementAndLeavesTheFileByteForByte)
{
    const QString nul = QStringLiteral("bad") + QChar(0) + QStringLiteral("word");
    // Each case breaks one save step. prepare turns a table into a view so setting it up fails, or
    // the content holds a NUL that cuts an insert short.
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
        // Each case starts from a freshly saved file and keeps its bytes before the failing save.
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
        // failedStatement starts with the text of the failing statement, up to the bad value.
        EXPECT_TRUE(report.failedStatement.startsWith(c.statementStart)) << report.failedStatement.constData();

        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), bytes);
    }
}

TEST_F(VocabularyFileTest, SingleValuesThatFailAreReportedAndTheSaveCommits)
{
    VocabularyContent content = sample();
    // A NUL in a single description value fails only that value's insert.
    content.description.author = QStringLiteral("An") + QChar(0) + QStringLiteral("n");
    const VocabularySaveReport report = saveVocabularyFile(file, content);
    // The save still commits. The failure is listed in failedValueStatements and the author row is
    // missing, while Data and later values such as Url are written.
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
    // The writer creates a new file when the old one has disappeared between saves.
    EXPECT_TRUE(writeVocabularyFile(file, one)) << "after the file was deleted";
    EXPECT_EQ(raw::query(file, "SELECT Text1 FROM Data"), (raw::Rows{{"one"}}));

    // Another program writes a new copy beside it and renames it over the name.
    const QString copy = path("copy.lxdb");
    raw::exec(copy, "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)");
    // rename puts a different file under the same name, as a program saving by copy and rename
    // does.
    ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
    VocabularyContent two;
    two.pairs = {{"two", "zwei", false}};
    EXPECT_TRUE(writeVocabularyFile(file, two)) << "after a rename over the file";
    // The new content lands in the renamed-in file, which stays sound.
    EXPECT_EQ(raw::query(file, "SELECT Text1, Active FROM Data"), (raw::Rows{{"two", "0"}}));
    EXPECT_EQ(raw::integrityCheck(file), "ok");
}

namespace {

// Pairs handed over as raw bytes, as the builder's grid hands them.
class BytePairs : public VocabularyPairSource
{
public:
    struct Pair
    {
        QByteArray text1;
        QByteArray text2;
        bool active;
    };
    explicit BytePairs(QList<Pair> pairs) : m_pairs(std::move(pairs)) {}
    qsizetype pairCount() const override { return m_pairs.size(); }
    // The views point into m_pairs, so they are valid only while this object lives.
    void pairAt(qsizetype index, QByteArrayView &text1, QByteArrayView &text2, bool &active) const override
    {
        text1 = m_pairs.at(index).text1;
        text2 = m_pairs.at(index).text2;
        active = m_pairs.at(index).active;
    }

private:
    QList<Pair> m_pairs;
};

// Every stored value as hex with its storage type, row by row.
QByteArray contentsDump(const QString &file)
{
    // hex exposes every byte, including NULs and control bytes, and typeof separates text from
    // blob, integer and null. The dump therefore fixes both bytes and storage types.
    QByteArray dump;
    const auto add = [&](const char *table, const raw::Rows &rows) {
        for (const QByteArrayList &row : rows)
            dump += table + (' ' + row.join(' ')) + '\n';
    };
    add("schema", raw::query(file, "SELECT name, sql FROM sqlite_master ORDER BY rowid"));
    add("Data", raw::query(file, "SELECT hex(Text1), typeof(Text1), hex(Text2), typeof(Text2), hex(Active), "
                                 "typeof(Active) FROM Data ORDER BY rowid"));
    add("Desc", raw::query(file, "SELECT hex(Name), typeof(Name), hex(Value), typeof(Value) FROM Desc ORDER BY rowid"));
    return dump;
}

} // namespace

TEST_F(VocabularyFileTest, TrickyTextsAreStoredWithTheSameBytesAndTypesAsEver)
{
    // The pairs include apostrophes in every position, control characters, bytes outside plain
    // ASCII, empty sides, and texts that look like numbers or SQL NULL. All are handed over as raw
    // bytes.
    const BytePairs pairs({
        {"it's", "c'est", true},
        {"'tis", "dogs'", true},
        {"a''b", "'''", false},
        {"'", "''", true},
        {"'quoted'", "\"double\" \"quoted\"", true},
        {"x' OR '1'='1", "'); DROP TABLE Data; --", true},
        {"''a''b''", "'a'", true},
        {"\x01\x02\x1f\x7f", "line\nbreak\r\ntab\t", true},
        {"\x1b[31mred", " blanks around ", false},
        {"\xff\xfe", "\xc3", true},
        {"\xc0\xaf overlong", "\xed\xa0\x80 surrogate", true},
        {"\xc3'", "'\xa9", true},
        {"", "only a translation", true},
        {"only a word", "", false},
        {"", "", true},
        {"123", "1.5", true},
        {"NULL", "x'00'", true},
    });
    VocabularyDescription description;
    description.description = QStringLiteral("'Described' with ''runs'' and\ttabs\n\x01");
    description.shortDescription = QStringLiteral("'short'");
    description.author = QStringLiteral("O'Brien");
    description.url = QStringLiteral("'");
    const QDateTime saved(QDate(2008, 2, 14), QTime(23, 30), Qt::UTC);

    // saved supplies the time written to the Date row.
    ASSERT_TRUE(saveVocabularyFile(file, pairs, description, saved).saved());
    // Written by the writer that built each row as a statement of literals:
    // files saved before and after read the same in every program.
    EXPECT_EQ(contentsDump(file), QByteArray(R"(schema Data CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)
schema Desc CREATE TABLE Desc (Name Text, Value Text)
Data 69742773 text 6327657374 text 31 integer
Data 746973 text 646F6773 text 31 integer
Data 612762 text 27 text 30 integer
Data 27 text 27 text 31 integer
Data 71756F746564 text 22646F75626C6522202271756F74656422 text 31 integer
Data 7827204F52202731273D2731 text 293B2044524F50205441424C4520446174613B202D2D text 31 integer
Data 612762 text 61 text 31 integer
Data 01021F7F text 6C696E650A627265616B0D0A74616209 text 31 integer
Data 1B5B33316D726564 text 20626C616E6B732061726F756E6420 text 30 integer
Data FFFE text C3 text 31 integer
Data C0AF206F7665726C6F6E67 text EDA08020737572726F67617465 text 31 integer
Data C3 text A9 text 31 integer
Data  text 6F6E6C792061207472616E736C6174696F6E text 31 integer
Data 6F6E6C79206120776F7264 text  text 30 integer
Data  text  text 31 integer
Data 313233 text 312E35 text 31 integer
Data 4E554C4C text 78273030 text 31 integer
Desc 446573635F31 text 2744657363726962656427207769746820272772756E73272720616E6409746162730A01 text
Desc 73686F727464657363 text 73686F7274 text
Desc 636F756E74 text 3137 text
Desc 73686F77636F756E74 text 3134 text
Desc 617574686F72 text 4F27427269656E text
Desc 452D6D61696C text  text
Desc 55726C text 27 text
Desc 56657273696F6E text 31 text
Desc 44617465 text 322E31342E32303038 text
)"));
}
