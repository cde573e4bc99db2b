// Start-up of the built programs against a bare Qt Widgets program that shows
// one label: each program is started on a private Xvfb at 1280 x 800 with a
// fresh temporary HOME and its fixture data, and timed from the spawn to its
// first window's first painting (see StartupProbe.h for how that is seen).
// The bare program and the rows take turns (B A1 A2 … B A1 A2 …) after one
// round that is not counted, so that a busy machine weighs on both alike.
//
//   startup_bench [--repetitions N] [--settle MS] [--programs FOLDER] [--before FOLDER]
//                 [--verbose] [ROW…]
//
// --programs is the install folder to start the programs from (default: the
// build's bin folder); --before another one (a copy of an older build's bin
// folder), whose programs then run in the same turns as rows NAME_before;
// ROW names pick rows of the table below. The last lines
// are "ratio startup_NAME VALUE" (median time to the first frame, the row's
// over the bare program's) and "ratio startup_memory_NAME VALUE" (median peak
// resident set, the same way round).
//
// Adding a row: one entry in rows() below, with
//   - name: the NAME of its ratio lines,
//   - program: the file name in the install folder,
//   - arguments: "{data}" in them becomes the data folder (ending in "/"),
//     "{home}" the temporary HOME,
//   - fixture: what the program finds at start, made before each start in a
//     new HOME (see Fixture: runSetup() gives the sample vocabularies in a
//     Voc tree with a subfolder, the starter config.ini that lists them and
//     the registry entry; writeFile() anything else),
// and the program's target goes into add_dependencies in this folder's
// CMakeLists.txt. For example, the builder opening a sample:
//   {QStringLiteral("builder"), QStringLiteral("LxVBuilder"),
//    {QStringLiteral("{data}Voc/German-English.lxdb")},
//    [](const Fixture &f) { return f.runSetup(); }, {}},
// A row whose program is not built yet is left out with a note.

#include "bench/startup/StartupProbe.h"

#include "store/settings/ConfigIni.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 800;

// A fresh HOME with its own XDG folders and the environment a program started
// in it gets.
class Fixture
{
public:
    Fixture(const QString &programs, const QByteArray &display)
        : m_programs(programs)
    {
        for (const char *folder : {"home", "data", "config", "cache", "state", "runtime"})
            QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        m_environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER", "XAUTHORITY"})
            m_environment.remove(QLatin1String(name));
        m_environment.insert(QStringLiteral("HOME"), home());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("cache")));
        m_environment.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath(QStringLiteral("state")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        m_environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    }

    bool ok() const { return m_dir.isValid(); }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    // The programs' data folder, ending in "/"; made by runSetup().
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data/Lexamore/")); }
    const QString &programs() const { return m_programs; }
    const QProcessEnvironment &environment() const { return m_environment; }

    // The per-user set-up step, as after installing: the sample vocabularies
    // in Voc/, a config.ini that lists them all as active, the install folder
    // in the registry file.
    bool runSetup() const
    {
        QProcess setup;
        setup.setProcessEnvironment(m_environment);
        setup.setStandardOutputFile(QProcess::nullDevice());
        setup.start(m_programs + QStringLiteral("/lexamore-setup"), {});
        // 3 says that this run set the user up for the first time.
        return setup.waitForFinished(30000) && setup.exitStatus() == QProcess::NormalExit
            && (setup.exitCode() == 0 || setup.exitCode() == 3);
    }

    // path relative to the temporary HOME's parent ("data/Lexamore/themes.ini").
    bool writeFile(const QString &path, const QByteArray &content) const
    {
        const QString full = m_dir.filePath(path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }

private:
    QTemporaryDir m_dir;
    QString m_programs;
    QProcessEnvironment m_environment;
};

struct Row
{
    QString name;
    QString program;
    QStringList arguments;
    std::function<bool(const Fixture &)> fixture;
    QString folder;   // the install folder it runs from; set by main()
};

// The saver as it runs after the set-up step with speech switched on: one of
// the sample vocabularies at random, one of the installed pictures at random,
// the default colour schemes.
bool saverFixture(const Fixture &f)
{
    return f.runSetup() && store::writeSayText(store::configIniPath(f.dataFolder()), 1);
}

// The configurator over a large vocabulary folder: 1,000 vocabularies (copies
// of a sample) in 50 folders, one of them active.
bool configuratorFixture(const Fixture &f)
{
    if (!f.runSetup())
        return false;
    const QString voc = f.dataFolder() + QStringLiteral("Voc/");
    const QString sample = voc + QStringLiteral("German-English.lxdb");
    for (int folder = 1; folder <= 50; ++folder) {
        const QString name = voc + QStringLiteral("Folder %1/").arg(folder, 2, 10, QLatin1Char('0'));
        if (!QDir().mkpath(name))
            return false;
        for (int words = 1; words <= 20; ++words) {
            if (!QFile::copy(sample, name + QStringLiteral("Words %1.lxdb").arg(words, 2, 10, QLatin1Char('0'))))
                return false;
        }
    }
    return store::writeActiveBDList(store::configIniPath(f.dataFolder()), QStringLiteral(";\\Folder 07\\Words 03;"));
}

// A vocabulary of pairs "word N" / "Wort N" for N from 0, all active, the
// first pair's word given, written once per run through SQLite itself into the
// folder; copied into each new HOME.
QString writeVocabulary(const QTemporaryDir &folder, const QString &name, int pairs, const QByteArray &firstWord)
{
    const QString file = folder.filePath(name);
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        return QString();
    QByteArray sql = "BEGIN; CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer);"
                     "CREATE TABLE Desc (Name Text, Value Text);";
    for (int i = 0; i < pairs; ++i) {
        const QByteArray n = QByteArray::number(i);
        sql += "INSERT INTO Data VALUES('" + (i == 0 ? firstWord : "word " + n) + "','Wort " + n + "',1);";
    }
    const QByteArray count = QByteArray::number(pairs);
    sql += "INSERT INTO Desc VALUES('count','" + count + "'); INSERT INTO Desc VALUES('showcount','" + count + "'); COMMIT;";
    const bool written = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return written ? file : QString();
}

// The builder over a vocabulary made once: copied into the HOME's Voc folder.
bool builderFixture(const Fixture &f, const QString &source)
{
    return !source.isEmpty() && f.runSetup()
        && QFile::copy(source, f.dataFolder() + QStringLiteral("Voc/") + QFileInfo(source).fileName());
}

// 100,000 pairs.
QString largeVocabulary()
{
    static QTemporaryDir folder;
    static const QString path = writeVocabulary(folder, QStringLiteral("Large.lxdb"), 100000, "word 0");
    return path;
}

// A thousand pairs, the first with a word of 10 MB.
QString longWordVocabulary()
{
    static QTemporaryDir folder;
    static const QString path =
        writeVocabulary(folder, QStringLiteral("Long word.lxdb"), 1000, QByteArray("abcdefghij").repeated(1 << 20));
    return path;
}

std::vector<Row> rows()
{
    return {
        {QStringLiteral("screensaver"), QStringLiteral("Lexamore_Tutor_Screensaver"), {QStringLiteral("/s")},
         saverFixture, {}},
        // The panel as a later login starts it, over the set-up's samples.
        {QStringLiteral("panel"), QStringLiteral("LxBackgroundPanel"), {}, [](const Fixture &f) { return f.runSetup(); }, {}},
        {QStringLiteral("configurator"), QStringLiteral("Configurator"), {}, configuratorFixture, {}},
        {QStringLiteral("builder"), QStringLiteral("LxVBuilder"), {QStringLiteral("{data}Voc/Large.lxdb")},
         [](const Fixture &f) { return builderFixture(f, largeVocabulary()); }, {}},
        {QStringLiteral("builder_long_word"), QStringLiteral("LxVBuilder"), {QStringLiteral("{data}Voc/Long word.lxdb")},
         [](const Fixture &f) { return builderFixture(f, longWordVocabulary()); }, {}},
        // The wizard as the first run shows it, right after the set-up step.
        {QStringLiteral("wizard"), QStringLiteral("LxWizard"), {}, [](const Fixture &f) { return f.runSetup(); }, {}},
    };
}

struct Samples
{
    std::vector<double> firstFrame, mapped, memory;
    int failures = 0;
    QString lastError;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QByteArrayList environmentList(const QProcessEnvironment &environment)
{
    QByteArrayList list;
    for (const QString &entry : environment.toStringList())
        list.append(entry.toLocal8Bit());
    return list;
}

bool runOnce(startup::Probe &probe, const QByteArray &display, const Row &row, const QString &programPath,
             std::chrono::milliseconds settle, Samples *samples)
{
    if (probe.verbose())
        std::fprintf(stderr, "%s:\n", qPrintable(row.name));
    const Fixture fixture(row.folder, display);
    QString error;
    if (!fixture.ok())
        error = QStringLiteral("no temporary folder");
    else if (row.fixture && !row.fixture(fixture))
        error = QStringLiteral("the fixture could not be made");
    if (error.isEmpty()) {
        startup::Launch launch;
        launch.program = QFile::encodeName(programPath);
        for (QString argument : row.arguments) {
            argument.replace(QStringLiteral("{data}"), fixture.dataFolder());
            argument.replace(QStringLiteral("{home}"), fixture.home());
            launch.arguments.append(argument.toLocal8Bit());
        }
        launch.environment = environmentList(fixture.environment());
        if (const std::optional<startup::StartupTimes> times = probe.measure(launch, 20s, settle)) {
            if (samples) {
                samples->firstFrame.push_back(times->firstFrameMs);
                samples->mapped.push_back(times->mappedMs);
                samples->memory.push_back(times->peakMemoryMb);
            }
            return true;
        }
        error = probe.error();
    }
    std::fprintf(stderr, "%s: %s\n", qPrintable(row.name), qPrintable(error));
    if (samples) {
        ++samples->failures;
        samples->lastError = error;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Start-up of the programs against a bare Qt Widgets label"));
    parser.addHelpOption();
    const QCommandLineOption repetitionsOption(QStringLiteral("repetitions"),
                                               QStringLiteral("Counted starts of each program."),
                                               QStringLiteral("N"), QStringLiteral("9"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
                                          QStringLiteral("How long each program runs on after its first frame."),
                                          QStringLiteral("MS"), QStringLiteral("1000"));
    const QCommandLineOption programsOption(QStringLiteral("programs"), QStringLiteral("The install folder."),
                                            QStringLiteral("FOLDER"), QStringLiteral(LEXAMORE_PROGRAM_FOLDER));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("Print each start's map and damage reports."));
    const QCommandLineOption beforeOption(
        QStringLiteral("before"),
        QStringLiteral("Another install folder (an older build): each row runs from it too, as NAME_before."),
        QStringLiteral("FOLDER"));
    parser.addOptions({repetitionsOption, settleOption, programsOption, beforeOption, verboseOption});
    parser.addPositionalArgument(QStringLiteral("rows"), QStringLiteral("Rows to run (default: all)."),
                                 QStringLiteral("[ROW...]"));
    parser.process(app);

    const int repetitions = std::max(1, parser.value(repetitionsOption).toInt());
    const std::chrono::milliseconds settle(std::max(0, parser.value(settleOption).toInt()));
    const QString programs = QDir(parser.value(programsOption)).absolutePath();
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare_label");

    std::vector<Row> chosen;
    for (const Row &row : rows()) {
        if (!parser.positionalArguments().isEmpty() && !parser.positionalArguments().contains(row.name))
            continue;
        if (!QFileInfo(programs + u'/' + row.program).isExecutable()) {
            std::printf("%s: %s is not built, left out\n", qPrintable(row.name), qPrintable(row.program));
            continue;
        }
        chosen.push_back(row);
        chosen.back().folder = programs;
        if (parser.isSet(beforeOption)) {
            Row before = row;
            before.name += QStringLiteral("_before");
            before.folder = QDir(parser.value(beforeOption)).absolutePath();
            if (QFileInfo(before.folder + u'/' + before.program).isExecutable())
                chosen.push_back(before);
        }
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "no row to run\n");
        return 1;
    }

    const startup::XServer server(ScreenWidth, ScreenHeight);
    if (!server.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    startup::Probe probe(server.display());
    if (!probe.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(probe.error()));
        return 1;
    }
    probe.setVerbose(parser.isSet(verboseOption));

    const Row bare{QStringLiteral("bare label"), QString(), {}, {}, programs};
    Samples bareSamples;
    std::vector<Samples> rowSamples(chosen.size());
    // Round 0 fills the caches and is not counted.
    for (int round = 0; round <= repetitions; ++round) {
        runOnce(probe, server.display(), bare, bareProgram, settle, round ? &bareSamples : nullptr);
        for (size_t i = 0; i < chosen.size(); ++i)
            runOnce(probe, server.display(), chosen[i], chosen[i].folder + u'/' + chosen[i].program, settle,
                    round ? &rowSamples[i] : nullptr);
    }

    std::printf("%-20s %12s %12s %12s %10s  (%d starts each, %dx%d)\n", "program", "frame ms", "mapped ms",
                "frame range", "peak MB", repetitions, ScreenWidth, ScreenHeight);
    const auto report = [](const QString &name, const Samples &s) {
        if (s.firstFrame.empty()) {
            std::printf("%-20s failed every start: %s\n", qPrintable(name), qPrintable(s.lastError));
            return;
        }
        const auto [low, high] = std::minmax_element(s.firstFrame.begin(), s.firstFrame.end());
        std::printf("%-20s %12.1f %12.1f %5.0f..%-6.0f %10.1f%s\n", qPrintable(name), median(s.firstFrame),
                    median(s.mapped), *low, *high, median(s.memory),
                    s.failures ? qPrintable(QStringLiteral("  (%1 failed)").arg(s.failures)) : "");
    };
    report(bare.name, bareSamples);
    for (size_t i = 0; i < chosen.size(); ++i)
        report(chosen[i].name, rowSamples[i]);

    const double bareFrame = median(bareSamples.firstFrame);
    const double bareMemory = median(bareSamples.memory);
    bool allMeasured = bareFrame > 0;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Samples &s = rowSamples[i];
        if (s.firstFrame.empty() || bareFrame <= 0 || bareMemory <= 0) {
            allMeasured = false;
            continue;
        }
        std::printf("ratio startup_%s %.3f\n", qPrintable(chosen[i].name), median(s.firstFrame) / bareFrame);
        std::printf("ratio startup_memory_%s %.3f\n", qPrintable(chosen[i].name), median(s.memory) / bareMemory);
    }
    return allMeasured ? 0 : 1;
}
