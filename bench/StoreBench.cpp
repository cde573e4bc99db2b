// Writing 100,000 pairs with their description through the store's writer
// against a bound insert of the same rows with the raw sqlite3 calls in one
// transaction (the description's few statements through sqlite3_exec), and
// reading the active rows as TSQLite result lines against sqlite3_get_table.
// The last lines are "ratio NAME VALUE" (store time / direct time, fastest repetitions).
#include "store/vocabulary/SqlLiteral.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"
#include "bench/support/RepetitionStatistics.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Number of generated pairs, also written as the description's count row.
constexpr int Pairs = 100000;
const QByteArray ActiveRowsQuery = "SElECT Text1,Text2 FROM DATA where Active=1";
// One fixed save time for every write, so the store's Date row and the direct path's Date
// statement carry the same text.
const QDateTime SavedAt(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);

struct Setup
{
    Setup()
    {
        store::InitSqliteStore();
        content.pairs.reserve(Pairs);
        // Every tenth pair is inactive (i = 0, 10, 20, ...), so 90,000 of the 100,000 rows are
        // active; each word holds an apostrophe and each translation a double quote.
        for (int i = 0; i < Pairs; ++i) {
            const QString n = QString::number(i);
            content.pairs.append({QStringLiteral("word it's ") + n, QString::fromUtf8("\xc3\xbc" "bersetzung \"") + n,
                                  i % 10 != 0});
        }
        // The long description is 90 copies of a 24-character sentence, 2,160 characters, which
        // DescriptionPieces turns into the pieces that makeRows writes as numbered statements.
        content.description = {QStringLiteral("A generated vocabulary. ").repeated(90), QStringLiteral("Generated"),
                               QStringLiteral("Bench"), QStringLiteral("bench@example.org"),
                               QStringLiteral("https://example.org")};
        storeFile = dir.filePath(QStringLiteral("store.lxdb"));
        directFile = dir.filePath(QStringLiteral("direct.lxdb"));
        // makeRows reads content, so it must follow the loops above.
        makeRows();
        // Both writes rewrite an existing file, as a save does; the reads
        // run on the store's file whichever benchmarks are chosen.
        store::writeVocabularyFile(storeFile, content, SavedAt);
        // So the direct file, too, already holds the Data and Desc tables that its DROP statements
        // remove.
        store::writeVocabularyFile(directFile, content, SavedAt);
    }

    // The rows' stored texts and the statements around them, made once,
    // outside the timing.
    void makeRows()
    {
        using store::TextToSqlLiteral;
        // Counts active pairs for the showcount row; bools add as 0 or 1, giving 90,000 here.
        int active = 0;
        for (const store::VocabularyPair &p : content.pairs) {
            // Each text is converted once here, so the timed loop only binds bytes that are
            // already in stored form.
            rows.push_back({store::SqlLiteralToText(p.text1.toUtf8()), store::SqlLiteralToText(p.text2.toUtf8()),
                            p.active});
            active += p.active;
        }
        // Opens the one transaction that the COMMIT at the end of after closes, so drops, inserts
        // and description commit together.
        before = {"BEGIN IMMEDIATE", "DROP TABLE Data", store::vocabulary::CreateDataTable};
        after = {"DROP  Table Desc", store::vocabulary::CreateDescTable};
        const QByteArrayList pieces = store::DescriptionPieces(content.description.description);
        for (int i = 0; i < pieces.size(); ++i)
            after.push_back(store::DescriptionPieceStatement(i + 1, pieces.at(i)));
        const store::VocabularyDescription &d = content.description;
        after.push_back("INSERT INTO Desc Values('shortdesc'," + TextToSqlLiteral(d.shortDescription.toUtf8()) + ")");
        after.push_back("INSERT INTO Desc Values('count','" + QByteArray::number(Pairs) + "')");
        after.push_back("INSERT INTO Desc Values('showcount','" + QByteArray::number(active) + "')");
        after.push_back("INSERT INTO Desc Values('author'," + TextToSqlLiteral(d.author.toUtf8()) + ")");
        after.push_back("INSERT INTO Desc Values('E-mail'," + TextToSqlLiteral(d.email.toUtf8()) + ")");
        after.push_back("INSERT INTO Desc Values('Url'," + TextToSqlLiteral(d.url.toUtf8()) + ")");
        after.push_back("INSERT INTO Desc Values('Version','1')");
        after.push_back("INSERT INTO Desc Values('Date'," + TextToSqlLiteral(store::VocabularyDateText(SavedAt)) + ")");
        after.push_back("COMMIT");
    }

    // Bound with SQLITE_STATIC, so these bytes must stay alive and unchanged until each step; the
    // rows vector lives in the static Setup for the whole run.
    struct Row
    {
        QByteArray text1;
        QByteArray text2;
        bool active;
    };

    QTemporaryDir dir;
    store::VocabularyContent content;
    QString storeFile;
    QString directFile;
    std::vector<Row> rows;
    std::vector<QByteArray> before;
    std::vector<QByteArray> after;
};

// Built on first call and shared by all benchmarks; main calls it first so file generation is
// never timed.
Setup &setup()
{
    static Setup s;
    return s;
}

// Each iteration rewrites the whole file through the store's writer; a failed save marks the
// benchmark skipped with an error.
void WriteThroughStore(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        if (!store::writeVocabularyFile(s.storeFile, s.content, SavedAt))
            state.SkipWithError("save failed");
    }
}

void WriteThroughBoundInsert(benchmark::State &state)
{
    Setup &s = setup();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(s.directFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    for (auto _ : state) {
        for (const QByteArray &sql : s.before)
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        // Prepared and finalized inside each timed iteration, after before has recreated Data.
        sqlite3_prepare_v2(db, store::vocabulary::InsertDataRow, -1, &insert, nullptr);
        for (const Setup::Row &row : s.rows) {
            sqlite3_bind_text(insert, 1, row.text1.constData(), int(row.text1.size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, row.text2.constData(), int(row.text2.size()), SQLITE_STATIC);
            // Active is bound as the one-character text 1 or 0.
            sqlite3_bind_text(insert, 3, row.active ? "1" : "0", 1, SQLITE_STATIC);
            sqlite3_step(insert);
            // Reset lets the same statement run again; the next row's binds replace the old
            // values.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        for (const QByteArray &sql : s.after)
            sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}

// The TSQLite connection and the lines list are made once; each timed RunQuery writes into the
// same list.
void ReadThroughTSQLite(benchmark::State &state)
{
    Setup &s = setup();
    store::TSQLite db(s.storeFile);
    QStringList lines;
    for (auto _ : state) {
        db.RunQuery(ActiveRowsQuery, &lines);
        benchmark::DoNotOptimize(lines.size());
    }
    state.counters["lines"] = double(lines.size());
}

void ReadThroughGetTable(benchmark::State &state)
{
    Setup &s = setup();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(s.storeFile.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    int rows = 0;
    for (auto _ : state) {
        char **result = nullptr;
        int columns = 0;
        // rows receives the result's row count without the column-name row; result holds (rows +
        // 1) * columns strings.
        sqlite3_get_table(db, ActiveRowsQuery.constData(), &result, &rows, &columns, nullptr);
        benchmark::DoNotOptimize(result);
        sqlite3_free_table(result);
    }
    // Adding 1 counts sqlite3_get_table's column-name row, e.g. 90,000 active rows give 90,001.
    state.counters["lines"] = double(rows + 1);
    sqlite3_close(db);
}

// Repetitions are interleaved at random (see main) and each comparison takes
// the fastest repetition of either side: on a shared machine that is the run
// least disturbed by others.
void writes(benchmark::internal::Benchmark *b)
{
    // Writes: 2 iterations in each of 9 repetitions, reported in milliseconds.
    b->Unit(benchmark::kMillisecond)->Iterations(2)->Repetitions(9);
}

void reads(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(15);
}

BENCHMARK(WriteThroughStore)->Apply(writes);
BENCHMARK(WriteThroughBoundInsert)->Apply(writes);
BENCHMARK(ReadThroughTSQLite)->Apply(reads);
BENCHMARK(ReadThroughGetTable)->Apply(reads);


} // namespace

int main(int argc, char **argv)
{
    // Each benchmark sets its own number of repetitions.
    bench::initializeWith(argc, argv, {"--benchmark_enable_random_interleaving=true"});
    // Builds the Setup, with its 100,000-pair files, before any benchmark runs.
    setup();
    bench::RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Releases what InitSqliteStore set up in Setup, after every benchmark has run.
    store::ReleaseSqliteStore();
    using bench::Statistic;
    // Each ratio divides the store side's fastest repetition by the direct side's.
    bench::printRatios(reporter, {
        {"write_100k_pairs", "WriteThroughStore", "WriteThroughBoundInsert", Statistic::Fastest},
        {"read_active_rows", "ReadThroughTSQLite", "ReadThroughGetTable", Statistic::Fastest},
    });
    return 0;
}
