// The builder on a vocabulary of 100,000 pairs, each side by side with a
// baseline in one run: opening until the grid model holds every row against
// the store's raw read of the same file (TSQLite result lines), saving from
// the grid against the store's writer alone, and importing a text file until
// the grid holds it (through the import dialog's memo) against reading and
// splitting the file alone (and the import without the memo that shows the
// text against the same). Two long texts besides: the import dialog shown
// and painted for a text holding a 1 MB line, and the main window opening and
// painting a vocabulary holding a 10 MB word, each against reading its file
// alone (and the import dialog until its memo holds the whole text, with the
// longest time its event loop was held up). And the open of 1,000,000 pairs
// until the window shows them against the same rows read with raw sqlite3
// calls. The last lines are "ratio NAME
// VALUE" (builder time / baseline time over interleaved repetitions, by the
// statistic each row names in the line above them: see main).
#include "builder/document/VocabularyEditor.h"
#include "builder/document/VocabularyReader.h"
#include "builder/grid/VocabularyGrid.h"
#include "builder/textio/ImportText.h"
#include "builder/window/TForm1.h"
#include "builder/window/TfImport.h"
#include "platform/MessageBox.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"
#include "bench/support/RepetitionStatistics.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int Pairs = 100000;
constexpr int MillionPairs = 1000000;
constexpr int LongPairs = 1000;
constexpr int LongLineBytes = 1 << 20;
constexpr int LongWordBytes = 10 << 20;
const QDateTime SavedAt(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);

struct Setup
{
    Setup()
    {
        store::InitSqliteStore();
        platform::setMessageBoxHandler([](const platform::MessageRequest &request) {
            if (request.buttons == platform::MessageButtons::YesNo)
                return platform::MessageAnswer::Yes;   // replacing the benchmark's own file
            std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
            return platform::MessageAnswer::Ok;
        });
        content.pairs.reserve(Pairs);
        std::vector<builder::GridRow> rows;
        for (int i = 0; i < Pairs; ++i) {
            const QString n = QString::number(i);
            const bool active = i % 10 != 0;
            content.pairs.append({QStringLiteral("word it's ") + n, QString::fromUtf8("\xc3\xbc" "bersetzung \"") + n,
                                  active});
            rows.push_back({active ? builder::Mark::Yes : builder::Mark::No, content.pairs.back().text1,
                            content.pairs.back().text2});
        }
        content.description = {QStringLiteral("A generated vocabulary. ").repeated(90), QStringLiteral("Generated"),
                               QStringLiteral("Bench"), QStringLiteral("bench@example.org"),
                               QStringLiteral("https://example.org")};
        grid.replaceRows(rows);
        readFile = dir.filePath(QStringLiteral("read.lxdb"));
        builderFile = dir.filePath(QStringLiteral("builder.lxdb"));
        storeFile = dir.filePath(QStringLiteral("store.lxdb"));
        textFile = dir.filePath(QStringLiteral("pairs.txt"));
        store::writeVocabularyFile(readFile, content, SavedAt);
        store::writeVocabularyFile(storeFile, content, SavedAt);
        // Word and translation on alternate lines, the import dialog's first form.
        QByteArray text;
        for (const store::VocabularyPair &pair : content.pairs)
            text += pair.text1.toUtf8() + "\r\n" + pair.text2.toUtf8() + "\r\n";
        QFile out(textFile);
        out.open(QIODevice::WriteOnly);
        out.write(text);

        // A thousand pairs and, on the screen's first lines, one line of 1 MB
        // without a blank (the slowest to wrap).
        QByteArray longLine;
        for (int i = 0; i < LongPairs; ++i) {
            if (i == 2)
                longLine += QByteArray("abcdefghij").repeated(LongLineBytes / 10) + "\r\n";
            longLine += "word " + QByteArray::number(i) + "\r\nWort " + QByteArray::number(i) + "\r\n";
        }
        longLineFile = dir.filePath(QStringLiteral("long line.txt"));
        QFile longOut(longLineFile);
        longOut.open(QIODevice::WriteOnly);
        longOut.write(longLine);

        // A thousand pairs, one of them with a word of 10 MB.
        store::VocabularyContent longContent;
        for (int i = 0; i < LongPairs; ++i)
            longContent.pairs.append({QStringLiteral("word %1").arg(i), QStringLiteral("Wort %1").arg(i), true});
        longContent.pairs[0].text1 = QStringLiteral("abcdefghij").repeated(LongWordBytes / 10);
        longWordFile = dir.filePath(QStringLiteral("long word.lxdb"));
        store::writeVocabularyFile(longWordFile, longContent, SavedAt);

        store::VocabularyContent million;
        million.pairs.reserve(MillionPairs);
        for (int i = 0; i < MillionPairs; ++i)
            million.pairs.append({QStringLiteral("word %1").arg(i), QStringLiteral("Wort %1").arg(i), i % 10 != 0});
        million.description = content.description;
        millionFile = dir.filePath(QStringLiteral("million.lxdb"));
        store::writeVocabularyFile(millionFile, million, SavedAt);
    }

    QTemporaryDir dir;
    store::VocabularyContent content;
    builder::VocabularyGrid grid;
    QString readFile;
    QString builderFile;
    QString storeFile;
    QString textFile;
    QString longLineFile;
    QString longWordFile;
    QString millionFile;
};

Setup &setup()
{
    static Setup s;
    return s;
}

void OpenIntoGrid(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        builder::VocabularyGrid grid;
        builder::VocabularyEditor editor(grid, s.dir.path() + QStringLiteral("/"));
        if (!editor.openVoc(s.readFile) || grid.wordCount() != Pairs)
            state.SkipWithError("open failed");
    }
}

// The store's raw read of the file's rows (TSQLite result lines).
void rawRead(benchmark::State &state, const QString &file, int pairs)
{
    for (auto _ : state) {
        store::TSQLite db(file, store::TSQLite::OpenMode::ReadOnly);
        QStringList lines;
        db.RunQuery(builder::ReadAllRows, &lines);
        if (lines.size() != pairs + 1)
            state.SkipWithError("read failed");
    }
}

void RawReadThroughTSQLite(benchmark::State &state)
{
    rawRead(state, setup().readFile, Pairs);
}

void SaveFromGrid(benchmark::State &state)
{
    Setup &s = setup();
    builder::VocabularyEditor editor(s.grid, s.dir.path() + QStringLiteral("/"));
    store::VocabularyDescription description = s.content.description;
    editor.readDescription = [&] { return description; };
    editor.utcClock = [] { return SavedAt; };
    editor.askSavePath = [&](const QString &) { return std::optional<QString>(s.builderFile); };
    // Save As onto the same file asks nothing and sets the file name.
    editor.saveAs();
    for (auto _ : state) {
        if (!editor.saveVoc())
            state.SkipWithError("save failed");
    }
}

void SaveThroughStoreWriter(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        if (!store::writeVocabularyFile(s.storeFile, s.content, SavedAt))
            state.SkipWithError("save failed");
    }
}

QByteArray readText(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void ImportIntoGrid(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        builder::TfImport dialog;
        dialog.setText(builder::decodeImportText(readText(s.textFile)));
        dialog.show();   // as the user sees it before pressing Proceed
        QCoreApplication::processEvents();
        builder::VocabularyGrid grid;
        const builder::ImportRequest request = dialog.request();
        grid.replaceRows(builder::importRows(request.lines, request.form, request.separator));
        if (grid.wordCount() != Pairs)
            state.SkipWithError("import lost pairs");
    }
}

// The same without the memo that shows the text: decoding, lines, pairs, grid.
void ImportWithoutMemo(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        const builder::TextLines lines(builder::decodeImportText(readText(s.textFile)));
        builder::VocabularyGrid grid;
        grid.replaceRows(builder::importRows(lines, builder::ImportForm::LinePairs));
        if (grid.wordCount() != Pairs)
            state.SkipWithError("import lost pairs");
    }
}

// Reading and splitting the text file alone.
void readAndSplit(benchmark::State &state, const QString &file, qsizetype lineCount)
{
    for (auto _ : state) {
        const QStringList lines = builder::splitTextLines(builder::decodeImportText(readText(file)));
        if (lines.size() != lineCount)
            state.SkipWithError("split lost lines");
    }
}

void ReadAndSplitText(benchmark::State &state)
{
    readAndSplit(state, setup().textFile, 2 * Pairs);
}

// From the chosen file to the dialog painted on the screen, and then Proceed.
void LongLineImportDialog(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        builder::TfImport dialog;
        dialog.setText(builder::decodeImportText(readText(s.longLineFile)));
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab();   // paints every control as the screen would
        if (dialog.readPairs().size() != LongPairs)
            state.SkipWithError("import lost pairs");
    }
}

// The same until the memo holds the whole text; the counter is the longest
// time the dialog's event loop was held up meanwhile.
void LongLineImportWhole(benchmark::State &state)
{
    Setup &s = setup();
    double longestStall = 0;
    for (auto _ : state) {
        builder::TfImport dialog;
        dialog.setText(builder::decodeImportText(readText(s.longLineFile)));
        dialog.show();
        QElapsedTimer stall;
        do {
            stall.start();
            QCoreApplication::processEvents();
            longestStall = std::max(longestStall, double(stall.elapsed()));
        } while (!dialog.textLoaded());
        dialog.grab();
    }
    state.counters["longest_stall_ms"] = longestStall;
}

void LongLineReadAndSplit(benchmark::State &state)
{
    readAndSplit(state, setup().longLineFile, 2 * LongPairs + 1);
}

// From the start of the window to the grid painted, as from the command line.
void LongWordOpenAndPaint(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        builder::TForm1 window({s.dir.path() + QStringLiteral("/"), s.dir.path() + QStringLiteral("/")});
        window.FormCreate(s.longWordFile);
        window.show();
        QCoreApplication::processEvents();
        window.grab();
        if (window.grid().wordCount() != LongPairs)
            state.SkipWithError("open failed");
    }
}

void LongWordRawRead(benchmark::State &state)
{
    rawRead(state, setup().longWordFile, LongPairs);
}

// From the open's start to the million pairs shown in the window's grid.
void OpenMillionAndShow(benchmark::State &state)
{
    Setup &s = setup();
    builder::TForm1 window({s.dir.path() + QStringLiteral("/"), s.dir.path() + QStringLiteral("/")});
    window.FormCreate(QString());
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (!window.editor().openVoc(s.millionFile) || window.grid().wordCount() != MillionPairs)
            state.SkipWithError("open failed");
        QCoreApplication::processEvents();
        window.grab();   // the grid painted with its first rows
        state.PauseTiming();
        window.editor().newVoc();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The same rows read with raw sqlite3 calls, each value's bytes touched.
void MillionRawSqliteRead(benchmark::State &state)
{
    const QByteArray name = QFile::encodeName(setup().millionFile);
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        // The page cache the builder's read uses, so that both sort alike.
        sqlite3_exec(db, "PRAGMA cache_size=-256", nullptr, nullptr, nullptr);
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, builder::ReadAllRows, -1, &statement, nullptr);
        qint64 rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < 3; ++i) {
                const unsigned char *text = sqlite3_column_text(statement, i);
                bytes += size_t(sqlite3_column_bytes(statement, i)) + (text ? text[0] : 0);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
        if (rows != MillionPairs)
            state.SkipWithError("read failed");
    }
}

void runs(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK(OpenIntoGrid)->Apply(runs);
BENCHMARK(RawReadThroughTSQLite)->Apply(runs);
BENCHMARK(SaveFromGrid)->Apply(runs);
BENCHMARK(SaveThroughStoreWriter)->Apply(runs);
BENCHMARK(ImportIntoGrid)->Apply(runs);
BENCHMARK(ImportWithoutMemo)->Apply(runs);
BENCHMARK(ReadAndSplitText)->Apply(runs);

// Fewer runs: a slow build of these takes seconds each.
void longRuns(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

BENCHMARK(LongLineImportDialog)->Apply(longRuns);
BENCHMARK(LongLineImportWhole)->Apply(longRuns);
BENCHMARK(LongLineReadAndSplit)->Apply(longRuns);
BENCHMARK(LongWordOpenAndPaint)->Apply(longRuns);
BENCHMARK(LongWordRawRead)->Apply(longRuns);
BENCHMARK(OpenMillionAndShow)->Apply(longRuns);
BENCHMARK(MillionRawSqliteRead)->Apply(longRuns);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::initializeRepetitions(argc, argv, 9);
    setup();
    bench::RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using bench::Statistic;
    const auto ms = [&](const char *name, Statistic statistic) { return reporter.value(name, statistic); };
    std::printf("open %.1f ms (fastest), save %.1f ms, import %.1f ms (medians)\n", ms("OpenIntoGrid", Statistic::Fastest),
                ms("SaveFromGrid", Statistic::Median), ms("ImportIntoGrid", Statistic::Median));
    std::printf("long line import dialog %.1f ms, long word open and paint %.1f ms (medians)\n",
                ms("LongLineImportDialog", Statistic::Median), ms("LongWordOpenAndPaint", Statistic::Median));
    // The open's times fall into two groups (about 55 ms and 95 to 110 ms
    // here) whose shares change from run to run, so its median jumps between
    // them: it takes the fastest repetition. The others spread around one
    // value, where one undisturbed run of a short baseline would set the
    // fastest alone: they take the medians.
    bench::printRatios(reporter, {
        {"builder_open", "OpenIntoGrid", "RawReadThroughTSQLite", Statistic::Fastest},
        {"builder_save", "SaveFromGrid", "SaveThroughStoreWriter", Statistic::Median},
        {"builder_import", "ImportIntoGrid", "ReadAndSplitText", Statistic::Median},
        {"builder_import_without_memo", "ImportWithoutMemo", "ReadAndSplitText", Statistic::Median},
        {"builder_long_line_import", "LongLineImportDialog", "LongLineReadAndSplit", Statistic::Median},
        {"builder_long_word_open", "LongWordOpenAndPaint", "LongWordRawRead", Statistic::Median},
        {"builder_open_1m_shown", "OpenMillionAndShow", "MillionRawSqliteRead", Statistic::Fastest},
    });
    return 0;
}
