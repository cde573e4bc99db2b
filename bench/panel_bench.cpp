// The panel's learned mark and next pair on a 100,000-pair vocabulary against
// the same work done with the raw sqlite3 calls: the UPDATE of the pair, the
// query of every active row into memory, a random row's two texts. And the
// ordinary tick, the next pair alone, on 1,000,000 pairs against its floor:
// a rowid picked from a list held in memory and that row read by its rowid.
//
// `panel_bench --write-vocabulary PATH [PAIRS]` only writes the vocabulary
// (for measuring the running panel with it).

#include "panel/vocabulary/PanelVocabulary.h"
#include "bench/support/RepetitionStatistics.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Pairs = 100000;
constexpr int TickPairs = 1000000;

// Set by main to its temporary folder before any benchmark runs; copyOf writes every generated
// file into it.
QTemporaryDir *folder = nullptr;

// Creates a vocabulary with every row active and a showcount of 0, all rows in one transaction;
// returns false if the open fails, otherwise whether the COMMIT succeeded.
bool writeVocabulary(const QByteArray &path, int pairs = Pairs)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK)
        return false;
    // sqlite3_exec runs each statement of the batch in turn; the trailing BEGIN opens the
    // transaction that the COMMIT below closes.
    sqlite3_exec(db,
                 "CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer);"
                 "CREATE TABLE Desc (Name Text, Value Text);"
                 "INSERT INTO Desc VALUES ('showcount', '0');BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Data VALUES (?, ?, 1)", -1, &insert, nullptr);
    for (int i = 0; i < pairs; ++i) {
        const std::string word = "word number " + std::to_string(i);
        const std::string translation = "die Übersetzung " + std::to_string(i);
        // SQLITE_TRANSIENT makes sqlite take a copy, as word and translation are destroyed at the
        // end of each loop pass; -1 binds up to the terminating NUL.
        sqlite3_bind_text(insert, 1, word.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, translation.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    const bool ok = sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Writes each named vocabulary once and returns its path from then on; a later call with the same
// name ignores pairs, so both tick benchmarks share one file while panel and raw each get their
// own.
QByteArray copyOf(const char *name, int pairs = Pairs)
{
    // Kept for the whole run, so later repetitions reuse each file as earlier ones left it.
    static std::map<std::string, QByteArray> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    const QByteArray path = folder->filePath(QString::fromLatin1(name) + QStringLiteral(".lxdb")).toUtf8();
    writeVocabulary(path, pairs);
    made[name] = path;
    return path;
}

class GlobalRandom : public panel::RandomSource
{
public:
    // Returns 0 for n == 0 without calling QRandomGenerator; otherwise a value below n from the
    // global generator.
    quint32 bounded(quint32 n) override { return n == 0 ? 0 : QRandomGenerator::global()->bounded(n); }
};

void BM_PanelLearnedAndNext(benchmark::State &state)
{
    GlobalRandom random;
    panel::PanelVocabulary vocabulary(random);
    if (!vocabulary.open(QString::fromUtf8(copyOf("panel")))) {
        state.SkipWithError("cannot open");
        return;
    }
    // One pair is shown before the loop, so each timed learned() follows a shown pair.
    vocabulary.showNextWord();
    for (auto _ : state) {
        vocabulary.learned();
        vocabulary.showNextWord();
        benchmark::DoNotOptimize(vocabulary.word());
    }
}

void BM_RawSqliteLearnedAndNext(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(copyOf("raw").constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open");
        return;
    }
    // Waits up to 60 seconds on a locked database instead of failing the statement at once.
    sqlite3_busy_timeout(db, 60000);
    std::vector<std::string> rows;
    // Fills rows flat, three strings per active row (Text1, Text2, Active), so row r sits at
    // indices 3r to 3r + 2; blob plus byte count copies each value's bytes as stored.
    const auto readRows = [&] {
        rows.clear();
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(db, "Select * from DATA WHERE Active=1", -1, &query, nullptr);
        while (sqlite3_step(query) == SQLITE_ROW) {
            for (int c = 0; c < 3; ++c) {
                const void *bytes = sqlite3_column_blob(query, c);
                rows.emplace_back(static_cast<const char *>(bytes), size_t(sqlite3_column_bytes(query, c)));
            }
        }
        sqlite3_finalize(query);
    };
    readRows();
    // The first active row's two texts are the pair the first timed UPDATE marks.
    std::string text1 = rows[0];
    std::string text2 = rows[1];
    for (auto _ : state) {
        // Marks the previous pair inactive by matching both texts, then reads every active row
        // again, as this baseline does each round.
        const std::string update = "UPDATE DATA SET active=0 WHERE Text1='" + text1 + "' AND Text2='" + text2 + "';";
        sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr);
        readRows();
        // rows.size() / 3 is the active-row count, e.g. 300 strings give 100 rows and an index
        // from 0 to 99.
        const size_t row = QRandomGenerator::global()->bounded(quint32(rows.size() / 3));
        text1 = rows[row * 3];
        text2 = rows[row * 3 + 1];
        QString word = QString::fromUtf8(text1.data(), qsizetype(text1.size()));
        QString translation = QString::fromUtf8(text2.data(), qsizetype(text2.size()));
        benchmark::DoNotOptimize(word);
        benchmark::DoNotOptimize(translation);
    }
    sqlite3_close(db);
}

void BM_PanelNextWord(benchmark::State &state)
{
    GlobalRandom random;
    panel::PanelVocabulary vocabulary(random);
    if (!vocabulary.open(QString::fromUtf8(copyOf("ticks", TickPairs)))) {
        state.SkipWithError("cannot open");
        return;
    }
    for (auto _ : state) {
        vocabulary.showNextWord();
        benchmark::DoNotOptimize(vocabulary.word());
    }
}

void BM_RawSqliteNextWord(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(copyOf("ticks", TickPairs).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open");
        return;
    }
    // Rowids of the active rows, gathered once outside the timing; each timed tick then picks one
    // of them at random.
    std::vector<sqlite3_int64> rowids;
    sqlite3_stmt *list = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid FROM DATA WHERE Active=1", -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW)
        rowids.push_back(sqlite3_column_int64(list, 0));
    sqlite3_finalize(list);
    sqlite3_stmt *read = nullptr;
    // Prepared once and bound with a rowid as its first parameter on each tick.
    sqlite3_prepare_v2(db, panel::PairQuery, -1, &read, nullptr);
    for (auto _ : state) {
        const size_t index = QRandomGenerator::global()->bounded(quint32(rowids.size()));
        sqlite3_bind_int64(read, 1, rowids[index]);
        if (sqlite3_step(read) == SQLITE_ROW) {
            const QByteArray text1(static_cast<const char *>(sqlite3_column_blob(read, 0)), sqlite3_column_bytes(read, 0));
            const QByteArray text2(static_cast<const char *>(sqlite3_column_blob(read, 1)), sqlite3_column_bytes(read, 1));
            QString word = QString::fromUtf8(text1);
            QString translation = QString::fromUtf8(text2);
            benchmark::DoNotOptimize(word);
            benchmark::DoNotOptimize(translation);
        }
        // Reset runs whether or not a row came back, so the next bind and step start the statement
        // afresh.
        sqlite3_reset(read);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
}

// Fixed iteration counts: 20 learned-and-next rounds, in milliseconds, and 20,000 ticks, in
// microseconds.
BENCHMARK(BM_PanelLearnedAndNext)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RawSqliteLearnedAndNext)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PanelNextWord)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_RawSqliteNextWord)->Unit(benchmark::kMicrosecond)->Iterations(20000);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Write-only mode: the path and an optional pair count, which falls back to Pairs; exit status
    // 0 on success, 1 on failure.
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--write-vocabulary") == 0)
        return writeVocabulary(argv[2], argc == 4 ? std::atoi(argv[3]) : Pairs) ? 0 : 1;

    // Lives until main returns, so the generated files exist through every benchmark and are
    // removed afterwards.
    QTemporaryDir dir;
    folder = &dir;

    bench::initializeRepetitions(argc, argv, 7);

    bench::RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using bench::Statistic;
    // Each ratio divides the panel side's median repetition by the raw sqlite3 side's.
    bench::printRatios(reporter, {
        {"panel_learned_next", "BM_PanelLearnedAndNext", "BM_RawSqliteLearnedAndNext", Statistic::Median},
        {"panel_next_1m", "BM_PanelNextWord", "BM_RawSqliteNextWord", Statistic::Median},
    });
    return 0;
}
