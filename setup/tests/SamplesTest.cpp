/*
 * Checks each sample vocabulary that the build makes from its text source. It parses every .txt
 * file below LEXAMORE_SOURCE_DIR/setup/samples with the project's sample-text parser, opens the
 * matching built .lxdb read-only, and compares the schema, the word pairs and the Desc key/value
 * rows with what the text holds. query() reads every value back as text bytes through the system's
 * SQLite library. The last Desc row, Date, is checked only for its form.
 */
#include "tests/support/ProcessRunner.h"
#include "setup/sampletext/SampleText.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using Rows = std::vector<std::vector<QByteArray>>;

// Read with the system's library itself, so that the check does not lean on the
// store code that wrote the files.
Rows query(sqlite3 *db, const char *sql)
{
    // Each row is a vector of text values in column order. If the statement fails to prepare, a
    // failure is recorded and no rows are returned, so the comparison that follows fails too.
    Rows rows;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
        return rows;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<QByteArray> row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            row.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(statement, i)),
                             sqlite3_column_bytes(statement, i));
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

struct Sample
{
    QString name;   // path below the sample folder, without extension
    setup::SampleText text;
};

// A file that fails to open or parse is reported and skipped. The name is the path relative to the
// folder with ".txt" cut off: ".../samples/French-English.txt" becomes "French-English".
std::vector<Sample> sourceSamples()
{
    std::vector<Sample> samples;
    const QString folder = qEnvironmentVariable("LEXAMORE_SOURCE_DIR") + QStringLiteral("/setup/samples/");
    QDirIterator it(folder, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        QString error;
        const auto text = setup::parseSampleText(file.readAll(), &error);
        EXPECT_TRUE(text) << path.toStdString() << ": " << error.toStdString();
        if (text)
            samples.push_back({path.mid(folder.size()).chopped(4), *text});
    }
    return samples;
}

TEST(Samples, AreVocabularyFilesOfTheSampleTexts)
{
    const std::vector<Sample> samples = sourceSamples();
    EXPECT_GE(samples.size(), 4u);
    // One or two digits without a leading zero, a dot, the same again, a dot, then four digits.
    const QRegularExpression date(QStringLiteral("^[1-9][0-9]?\\.[1-9][0-9]?\\.[0-9]{4}$"));
    for (const Sample &sample : samples) {
        SCOPED_TRACE(sample.name.toStdString());
        const QByteArray path = QFile::encodeName(builtProgramFolder() + QStringLiteral("/samples/") + sample.name +
                                                  QStringLiteral(".lxdb"));
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);

        // Exactly two tables, with exactly these CREATE statements; sqlite_master is ordered by
        // name so Data comes before Desc.
        EXPECT_EQ(query(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name"),
                  (Rows{{"table", "Data", "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer)"},
                        {"table", "Desc", "CREATE TABLE Desc (Name Text, Value Text)"}}));

        const Rows pairs = query(db, "SELECT Text1, Text2, Active FROM Data ORDER BY rowid");
        // At least 100 pairs, and they must equal the text's pairs in the same order (rowid
        // order).
        EXPECT_GE(pairs.size(), 100u);
        Rows expectedPairs;
        for (const auto &[word, translation] : sample.text.pairs)
            expectedPairs.push_back({word.toUtf8(), translation.toUtf8(), "1"});
        EXPECT_EQ(pairs, expectedPairs);

        // The description in 500-byte pieces, then the other values in their order.
        const QByteArray description = sample.text.description.toUtf8();
        Rows expectedDesc;
        // Splits the UTF-8 bytes, not characters. A 1200-byte description gives Desc_1 (bytes
        // 0–499), Desc_2 (500–999) and Desc_3 (1000–1199); an empty one gives no Desc_ rows.
        for (qsizetype at = 0, n = 1; at < description.size(); at += 500, ++n)
            expectedDesc.push_back({"Desc_" + QByteArray::number(n), description.mid(at, 500)});
        // count and showcount both equal the number of pairs read from Data.
        const QByteArray count = QByteArray::number(qsizetype(pairs.size()));
        for (const auto &[name, value] : std::vector<std::pair<QByteArray, QByteArray>>{
                 {"shortdesc", sample.text.shortDescription.toUtf8()},
                 {"count", count},
                 {"showcount", count},
                 {"author", sample.text.author.toUtf8()},
                 {"E-mail", sample.text.email.toUtf8()},
                 {"Url", sample.text.url.toUtf8()},
                 {"Version", "1"}})
            expectedDesc.push_back({name, value});
        Rows desc = query(db, "SELECT Name, Value FROM Desc ORDER BY rowid");
        ASSERT_FALSE(desc.empty());
        // Date must be the last row by rowid; it is taken off before the comparison because only
        // its form, not its value, is checked.
        const std::vector<QByteArray> dateRow = desc.back();
        desc.pop_back();
        EXPECT_EQ(desc, expectedDesc);
        EXPECT_EQ(dateRow[0], "Date");
        EXPECT_TRUE(date.match(QString::fromUtf8(dateRow[1])).hasMatch()) << dateRow[1].constData();
        // Closed only when every ASSERT above passed, since a failed ASSERT leaves the test at
        // once.
        sqlite3_close(db);
    }
}

} // namespace
