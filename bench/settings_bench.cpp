// The configurator's save with 1,000 colour schemes (config.ini, then
// themes.ini holding 7,000 lines) against the least any save must do: writing
// the same bytes of both files once each. The themes file exists already, as
// at every OK but the first. The load of the same scheme page against reading
// the file's bytes.

#include "bench/support/RepetitionStatistics.h"

#include "configurator/settings/SettingsSave.h"
#include "store/settings/ThemesIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The number of schemes every save writes and the count BM_LoadSchemes expects to read back.
constexpr int Schemes = 1000;

// main sets this to a temporary folder that lives for the whole run, and every benchmark reads and
// writes there. dataFolder() must not run before main sets it.
QTemporaryDir *folder = nullptr;

QString dataFolder()
{
    // The folder path with a trailing '/', the form given to SaveSettings and to the store's path
    // helpers.
    return folder->path() + u'/';
}

store::ConfiguratorConfigSave configValues()
{
    store::ConfiguratorConfigSave config;
    config.waitInterval = 5;
    config.sayText = true;
    config.curVoice = QStringLiteral("English (America)");
    config.testText = QStringLiteral("This is test Text");
    config.font1 = config.font2 = QStringLiteral("Verdana");
    config.activeBDList = QStringLiteral(";\\Basic;\\English\\Verbs;");
    return config;
}

// Scheme names "Scheme 0" to "Scheme 999" pair with colours by index. The first colour field
// cycles through 140 to 239: scheme 250 gets 140 + 250 % 100 = 190, followed by 250, 500 and 750.
store::ConfiguratorThemesSave themesValues()
{
    store::ConfiguratorThemesSave themes;
    themes.pathToPic = QStringLiteral("/usr/share/lexamore/pictures");
    themes.curScheme = QStringLiteral("Scheme 1");
    for (int i = 0; i < Schemes; ++i) {
        themes.schemeNames << QStringLiteral("Scheme %1").arg(i);
        themes.schemes << store::TColorScheme{140 + i % 100, i, 2 * i, 3 * i, 16777215, 16777215};
    }
    return themes;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, not an error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Both value sets are built once, outside the loop, so each iteration times only SaveSettings
// writing the two files. A failed save marks the benchmark as failed.
void BM_SaveSettings(benchmark::State &state)
{
    const store::ConfiguratorConfigSave config = configValues();
    const store::ConfiguratorThemesSave themes = themesValues();
    for (auto _ : state) {
        if (!configurator::SaveSettings(dataFolder(), config, themes).saved())
            state.SkipWithError("save failed");
    }
}

void BM_WriteBothFilesOnce(benchmark::State &state)
{
    // The reads use the files main's first save wrote, so the baseline writes exactly the bytes a
    // save produces.
    const QByteArray config = fileBytes(store::configIniPath(dataFolder()));
    const QByteArray themes = fileBytes(store::themesIniPath(dataFolder()));
    for (auto _ : state) {
        for (const auto &[name, bytes] : {std::pair{QStringLiteral("baseline-config.ini"), &config},
                                          std::pair{QStringLiteral("baseline-themes.ini"), &themes}}) {
            // QSaveFile writes under other names, so the real config.ini and themes.ini that
            // BM_LoadSchemes reads stay as the save left them. An open failure, a short write or a
            // failed commit marks the run as failed.
            QSaveFile file(folder->filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
                state.SkipWithError("write failed");
        }
    }
}

void BM_LoadSchemes(benchmark::State &state)
{
    for (auto _ : state) {
        const store::ConfiguratorThemes themes =
            store::readConfiguratorThemes(store::themesIniPath(dataFolder()), dataFolder());
        // Checking the count means a load that stops early cannot pass as a fast one.
        if (themes.schemes.size() != Schemes)
            state.SkipWithError("schemes missing");
    }
}

void BM_ReadThemesBytes(benchmark::State &state)
{
    // DoNotOptimize keeps the read from being dropped, because its result is otherwise unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(fileBytes(store::themesIniPath(dataFolder())));
}

void configure(benchmark::internal::Benchmark *b)
{
    // Each repetition runs three iterations and reports milliseconds.
    b->Unit(benchmark::kMillisecond)->Iterations(3);
}

BENCHMARK(BM_SaveSettings)->Apply(configure);
BENCHMARK(BM_WriteBothFilesOnce)->Apply(configure);
BENCHMARK(BM_LoadSchemes)->Apply(configure);
BENCHMARK(BM_ReadThemesBytes)->Apply(configure);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The temporary folder and every file in it are removed when main returns.
    QTemporaryDir dir;
    folder = &dir;
    // The files exist before the first measured save.
    if (!configurator::SaveSettings(dataFolder(), configValues(), themesValues()).saved()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(dataFolder()));
        return 1;
    }
    bench::initializeRepetitions(argc, argv, 5);
    bench::RepetitionReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    using bench::Statistic;
    std::printf("save with %d schemes %.1f ms, load %.1f ms (medians)\n", Schemes,
                reporter.value("BM_SaveSettings", Statistic::Median), reporter.value("BM_LoadSchemes", Statistic::Median));
    // Each ratio is the first benchmark's median over its baseline's. For example, a 12 ms save
    // median against a 3 ms two-file write gives 4.0.
    bench::printRatios(reporter, {
        {"settings_save_1000_schemes", "BM_SaveSettings", "BM_WriteBothFilesOnce", Statistic::Median},
        {"settings_load_1000_schemes", "BM_LoadSchemes", "BM_ReadThemesBytes", Statistic::Median},
    });
    return 0;
}
