/*
 * Runs a copy of the built lexamore-setup program from a temporary install folder and checks what
 * it leaves. It checks the per-user data folder with writable copies of the samples, config.ini,
 * the registry's DataPath, the idle autostart entry and how it follows a moved install. It also
 * checks that failed runs leave nothing that counts as set up, that a full disk changes no file,
 * that concurrent runs take turns, and that non-UTF-8 paths are refused. TestInstall lays out the
 * install folder and knows the data folder's paths; each case makes a fresh TempEnvironment and
 * reads the results back through the platform library. The tests expect exit code 3 for a first
 * set-up, 0 for a later one and 1 for a failure.
 */
#include "tests/support/ProcessRunner.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include "platform/DesktopEntry.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be read gives "<missing>", so it never equals an expected content such as an
// empty entry.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here returns only from this helper; the calling test goes on.
void overwrite(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Mixed-case ".LXDB" and nested folders test that the copy keeps case and subfolders. Each content
// is unique, so each copy can be matched to its source.
const std::vector<std::pair<QString, QByteArray>> Samples = {
    {QStringLiteral("german.lxdb"), "german sample"},
    {QStringLiteral("Travel Words/Spanish.LXDB"), "spanish sample"},
    {QStringLiteral("Travel Words/Cities/Berlin.lxdb"), "berlin sample"},
    {QStringLiteral("Basic.lxdb"), "basic sample"},
};

// An install folder with a blank in its path, holding a copy of the built
// set-up program (which takes its install folder from its own path) and
// read-only stand-in samples, as a system-wide install leaves them.
struct TestInstall
{
    // The samples are made read-only, so the test can check that the set-up makes its copies
    // writable. notes.txt is no vocabulary and must not be copied.
    explicit TestInstall(const TempEnvironment &env,
                         const QString &relativeFolder = QStringLiteral("opt/Lexamore Tutor/lib/lexamore/"))
        : folder(env.root() + u'/' + relativeFolder),
          dataFolder(env.dataHome() + QStringLiteral("/Lexamore/"))
    {
        for (const auto &[file, content] : Samples)
            QFile::setPermissions(env.writeFile(relativeFolder + QStringLiteral("samples/") + file, content),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        env.writeFile(relativeFolder + QStringLiteral("samples/notes.txt"), "not a vocabulary");
        // The program takes its install folder from its own path, so it is copied into this folder
        // rather than run from the build folder.
        QFile::copy(builtProgramFolder() + QStringLiteral("/lexamore-setup"), program());
    }

    // An installed program's stand-in, and the pictures folder.
    void addPrograms() const
    {
        // Executable scripts holding only a "#!/bin/sh" line, so the install folder has these
        // programs present.
        for (const char *name : {"lexamore-idle", "LxBackgroundPanel"}) {
            QFile stub(folder + QLatin1String(name));
            stub.open(QIODevice::WriteOnly);
            stub.write("#!/bin/sh\n");
            stub.close();
            stub.setPermissions(stub.permissions() | QFile::ExeOwner);
        }
        QDir().mkpath(folder + QStringLiteral("pictures"));
    }

    QString program() const { return folder + QStringLiteral("lexamore-setup"); }
    ProcessResult run() const { return runProcess(program(), {}); }
    // The path of a sample's copy below Voc in the data folder, with the same relative name.
    QString vocabulary(const QString &file) const { return dataFolder + QStringLiteral("Voc/") + file; }
    QString configIni() const { return dataFolder + QStringLiteral("config.ini"); }

    QString folder;
    QString dataFolder;
};

TEST(SetupStep, FreshRunCreatesDataFolderSamplesListAndDataPath)
{
    TempEnvironment env;
    const TestInstall install(env);
    const ProcessResult result = install.run();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 3) << "the first set-up: " << result.standardError.constData();

    for (const auto &[file, content] : Samples) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(contentOf(install.vocabulary(file)), content);
        // The saver and the panel mark learned words in the file itself.
        EXPECT_TRUE(QFile::permissions(install.vocabulary(file)) & QFile::WriteOwner);
    }
    EXPECT_FALSE(QFile::exists(install.vocabulary(QStringLiteral("notes.txt"))));

    // Names sorted without regard to case, a folder's files at its place.
    EXPECT_EQ(platform::IniFile(install.configIni())
                  .readString(QStringLiteral("main"), QStringLiteral("ActiveBDList"), QString()),
              QStringLiteral(";\\Basic;\\german;\\Travel Words\\Cities\\Berlin;\\Travel Words\\Spanish;"));
    // DataPath records the install folder with its trailing "/".
    EXPECT_EQ(platform::readRegistryString(QStringLiteral("software\\LexamoreSS"), QStringLiteral("DataPath")),
              install.folder);
}

TEST(SetupStep, SecondRunKeepsTheUsersFilesAndAddsOnlyWhatIsMissing)
{
    TempEnvironment env;
    const TestInstall install(env);
    ASSERT_EQ(install.run().exitCode, 3);

    const QByteArray changedVocabulary = "the user's own words";
    const QByteArray changedConfig = "[main]\nWaitInterval=5\n";   // and no ActiveBDList
    overwrite(install.vocabulary(QStringLiteral("german.lxdb")), changedVocabulary);
    overwrite(install.configIni(), changedConfig);
    // Basic is deleted so it must be copied again. german and config.ini are changed and must be
    // kept, even though the new config lacks ActiveBDList.
    ASSERT_TRUE(QFile::remove(install.vocabulary(QStringLiteral("Basic.lxdb"))));
    // A link that points nowhere is the user's as well.
    const QString spanish = install.vocabulary(QStringLiteral("Travel Words/Spanish.LXDB"));
    ASSERT_TRUE(QFile::remove(spanish));
    // A link pointing nowhere stands where Spanish was; the set-up must leave the link as it is,
    // not replace it with the sample.
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/elsewhere.lxdb"), spanish));

    const ProcessResult second = install.run();
    // Exit code 0: the data folder already exists, so this is no first set-up.
    EXPECT_EQ(second.exitCode, 0) << "set up before: " << second.standardError.constData();
    EXPECT_EQ(contentOf(install.vocabulary(QStringLiteral("german.lxdb"))), changedVocabulary);
    EXPECT_EQ(contentOf(install.configIni()), changedConfig);
    EXPECT_EQ(QFile::symLinkTarget(spanish), QStringLiteral("/nonexistent/elsewhere.lxdb"));
    EXPECT_EQ(contentOf(install.vocabulary(QStringLiteral("Basic.lxdb"))), QByteArray("basic sample"));
}

// Same reading as elsewhere: the raw value of the first line starting with "key=", or an empty
// string.
QString entryValue(const QByteArray &entry, const QByteArray &key)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

TEST(SetupStep, IdleAutostartEntryIsWrittenWhenMissingAndOtherwiseKept)
{
    TempEnvironment env;
    const TestInstall install(env);
    ASSERT_EQ(install.run().exitCode, 3);   // the first set-up

    const QString entryPath = env.configHome() + QStringLiteral("/autostart/lexamore-idle.desktop");
    const QByteArray entry = contentOf(entryPath);
    // The install folder has a blank in it: the Exec rules quote it.
    EXPECT_EQ(platform::programFromDesktopExec(entryValue(entry, "Exec")),
              install.folder + QStringLiteral("lexamore-idle"));
    // TryExec holds the plain path, unquoted, even though the path has a blank.
    EXPECT_EQ(entryValue(entry, "TryExec"), install.folder + QStringLiteral("lexamore-idle"));
    QProcess validate;
    // Merged channels, so any warning on either channel makes the output non-empty.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entryPath});
    ASSERT_TRUE(validate.waitForFinished(20000));
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAll(), QByteArray()) << entry.constData();

    // Turned off by the user (as desktops' start-up settings do): kept.
    const QByteArray turnedOff = entry + "Hidden=true\n";
    overwrite(entryPath, turnedOff);
    ASSERT_EQ(install.run().exitCode, 0);
    EXPECT_EQ(contentOf(entryPath), turnedOff);

    // Once the entry is gone, a later run writes it again, identical to the first one.
    ASSERT_TRUE(QFile::remove(entryPath));
    ASSERT_EQ(install.run().exitCode, 0);
    EXPECT_EQ(contentOf(entryPath), entry);
}

// A first set-up that fails leaves no data folder, so that the run after the
// cause is mended is a first set-up again (and shows the wizard).
TEST(SetupStep, AFailedFirstSetUpLeavesNothingThatCountsAsSetUp)
{
    using Arrange = std::function<void(const TempEnvironment &, const TestInstall &)>;
    // Makes an Arrange that points the variable at a path below a regular file, so any folder made
    // there cannot be created.
    const auto belowAFile = [](const char *variable) {
        return [variable](const TempEnvironment &env, const TestInstall &) {
            qputenv(variable, env.writeFile(QStringLiteral("a file"), "x").toUtf8() + "/below");
        };
    };
    const struct
    {
        const char *name;
        const char *installFolder;
        Arrange arrange;
        // Without a mend the case stops after the failed run; with one, the test checks that the
        // next run is a first set-up again.
        Arrange mend;   // none: the run stays failed
        const char *error;
    } cases[] = {
        {"data folder below a plain file", "opt/Lexamore Tutor/lib/lexamore/", belowAFile("XDG_DATA_HOME"),
         [](const TempEnvironment &env, const TestInstall &) { qputenv("XDG_DATA_HOME", env.dataHome().toUtf8()); },
         "Cannot create"},
        {"no samples in the install folder", "opt/Lexamore Tutor/lib/lexamore/",
         [](const TempEnvironment &, const TestInstall &install) {
             QDir(install.folder + QStringLiteral("samples")).removeRecursively();
         },
         nullptr, "No sample vocabularies"},
        // As a ~/.config that cannot be written: the registry file fails last
        // but one, after the samples and config.ini.
        {"config folder that cannot be written", "opt/Lexamore Tutor/lib/lexamore/", belowAFile("XDG_CONFIG_HOME"),
         [](const TempEnvironment &env, const TestInstall &) {
             qputenv("XDG_CONFIG_HOME", env.configHome().toUtf8());
         },
         "registry.ini"},
        {"install folder whose path holds \"%\"", "opt/Lexamore%20Tutor/lib/lexamore/", Arrange(), nullptr,
         "cannot start programs from a folder whose path holds \"%\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment env;
        const TestInstall install(env, QString::fromUtf8(c.installFolder));
        // The case with "%" has an empty Arrange; the folder name alone makes the run fail.
        if (c.arrange)
            c.arrange(env, install);
        const ProcessResult result = install.run();
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.startsWith("lexamore-setup: ")) << result.standardError.constData();
        EXPECT_TRUE(result.standardError.contains(c.error)) << result.standardError.constData();
        EXPECT_FALSE(QFileInfo::exists(install.dataFolder)) << "a data folder counts as set up";
        // The whole data home must be empty, not just the data folder missing.
        EXPECT_EQ(QDir(env.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList()) << "a half-made folder was left";
        EXPECT_FALSE(QFileInfo::exists(env.configHome() + QStringLiteral("/autostart/lexamore-idle.desktop")));
        if (!c.mend)
            continue;
        c.mend(env, install);
        const ProcessResult mended = install.run();
        // After the mend, the run is a first set-up again (3), copies the samples and writes
        // config.ini, and the run after it returns 0.
        EXPECT_EQ(mended.exitCode, 3) << "the first set-up again: " << mended.standardError.constData();
        EXPECT_EQ(contentOf(install.vocabulary(QStringLiteral("Basic.lxdb"))), QByteArray("basic sample"));
        EXPECT_TRUE(QFile::exists(install.configIni()));
        EXPECT_EQ(install.run().exitCode, 0);
    }
}

// On a full disk (a file-size limit stands for one) a first set-up leaves
// nothing that counts as set up, and a later one keeps every file as it was;
// both say what they could not write.
TEST(SetupStep, ASetUpOnAFullDiskKeepsEveryFileAndSaysWhichItCouldNotWrite)
{
    TempEnvironment env;
    const TestInstall install(env);
    ProcessResult first;
    {
        // The limit holds only while the block runs; leaving the block lifts it before the checks
        // and the next run.
        const refused::FileSizeLimit full(0);
        first = install.run();
    }
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(first.standardError.contains("Cannot copy")) << first.standardError.constData();
    // Nothing at all is left in the data home after the refused first set-up.
    EXPECT_EQ(QDir(env.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // Without the limit, this run is the first set-up.
    ASSERT_EQ(install.run().exitCode, 3);
    const QString registry = platform::registryFilePath();
    const QByteArray registryBefore = contentOf(registry);
    const QByteArray configBefore = contentOf(install.configIni());
    ProcessResult again;
    {
        const refused::FileSizeLimit full(0);
        again = install.run();
    }
    EXPECT_EQ(again.exitCode, 1);
    // The message names the registry file by its full path.
    EXPECT_TRUE(again.standardError.contains("Cannot write " + registry.toUtf8())) << again.standardError.constData();
    EXPECT_EQ(contentOf(registry), registryBefore);
    EXPECT_EQ(contentOf(install.configIni()), configBefore);
    // Only the lock file and registry.ini remain, sorted by name; no partly written file is left
    // beside them.
    EXPECT_EQ(QDir(QFileInfo(registry).path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
              ".registry.ini.lock registry.ini");
}

QString idleEntryPath(const TempEnvironment &env)
{
    return env.configHome() + QStringLiteral("/autostart/lexamore-idle.desktop");
}

QString themesIniOf(const TestInstall &install)
{
    return install.dataFolder + QStringLiteral("themes.ini");
}

QString storedPathToPic(const TestInstall &install)
{
    // "<missing>" as the default tells an absent key apart from any stored path.
    return platform::IniFile(themesIniOf(install))
        .readString(QStringLiteral("main"), QStringLiteral("PathToPic"), QStringLiteral("<missing>"));
}

// Set up from copy A, with the panel's autostart entry and the wizard's
// PathToPic as they write them; then A moves to B (or is copied there, or the
// user changed what the set-up wrote), and the set-up runs from B.
TEST(SetupStep, AfterAMoveTheEntriesAndThePicturesFollowTheInstallAndStaySwitchedOff)
{
    using Arrange = std::function<void(const TempEnvironment &, const TestInstall &a)>;
    const QString aPath = QStringLiteral("opt/A/lib/lexamore/");
    const QString bPath = QStringLiteral("opt/B/lib/lexamore/");
    // Renames the whole opt/A, so A's install folder no longer exists afterwards.
    const auto move = [](const TempEnvironment &env, const TestInstall &) {
        ASSERT_TRUE(QDir().rename(env.root() + QStringLiteral("/opt/A"), env.root() + QStringLiteral("/opt/B")));
    };
    const struct
    {
        const char *name;
        Arrange arrange;
        bool follows;   // the entries and PathToPic name B's afterwards
    } cases[] = {
        {"moved", move, true},
        {"copied, A still there",
         [](const TempEnvironment &env, const TestInstall &) {
             QDir().mkpath(env.root() + QStringLiteral("/opt/B/lib"));
             // cp -a leaves A in place, so the entries still name programs that exist and must not
             // be moved to B.
             ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), env.root() + QStringLiteral("/opt/A/lib/lexamore"),
                                                              env.root() + QStringLiteral("/opt/B/lib/")}),
                       0);
         },
         false},
        {"moved, but the user gave the entries arguments and chose a folder of pictures that is gone",
         [move](const TempEnvironment &env, const TestInstall &a) {
             // Appends " --verbose" to each entry's Exec line: indexOf("\nExec=")+1 is the start
             // of that line, and the insert goes just before its newline, so "Exec=/x/idle"
             // becomes "Exec=/x/idle --verbose".
             for (const QString &entry : {idleEntryPath(env), platform::panelAutostartFilePath()}) {
                 QByteArray text = contentOf(entry);
                 const qsizetype exec = text.indexOf("\nExec=") + 1;
                 text.insert(text.indexOf('\n', exec), " --verbose");
                 overwrite(entry, text);
             }
             // PathToPic now names a folder that does not exist; the set-up must keep the user's
             // choice.
             ASSERT_TRUE(platform::IniFile(themesIniOf(a))
                             .writeString(QStringLiteral("main"), QStringLiteral("PathToPic"),
                                          env.root() + QStringLiteral("/gone/pictures")));
             move(env, a);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment env;
        const TestInstall a(env, aPath);
        a.addPrograms();
        ASSERT_EQ(a.run().exitCode, 3);
        // Writes the panel's Run value with A's program path; after a followed move the test
        // expects this value to be empty.
        ASSERT_TRUE(platform::writeRegistryString(QLatin1String(platform::RunKey), QStringLiteral("LxBPanel"),
                                                  a.folder + QStringLiteral("LxBackgroundPanel")));
        ASSERT_TRUE(platform::IniFile(themesIniOf(a))
                        .writeString(QStringLiteral("main"), QStringLiteral("PathToPic"), a.folder + QStringLiteral("pictures")));
        // The idle entry switched off as the desktops' start-up settings do;
        // the panel's as the base directory rules do.
        const QString panelEntry = platform::panelAutostartFilePath();
        QByteArray idle = contentOf(idleEntryPath(env));
        // Switched off by this key, the way desktops' start-up settings do it; the panel's entry
        // is switched off by Hidden=true instead.
        idle.replace("X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false");
        overwrite(idleEntryPath(env), idle);
        overwrite(panelEntry, contentOf(panelEntry) + "Hidden=true\n");
        // Runs after switching the entries off, so the "before" contents taken next include the
        // switched-off lines.
        c.arrange(env, a);
        const QByteArray idleBefore = contentOf(idleEntryPath(env));
        const QByteArray panelBefore = contentOf(panelEntry);
        const QString picturesBefore = storedPathToPic(a);

        // b keeps a's data folder and changes only the install folder, so b.run starts the program
        // copy that now lies at B.
        TestInstall b = a;
        b.folder = env.root() + u'/' + bPath;
        const ProcessResult result = b.run();
        ASSERT_EQ(result.exitCode, 0) << result.standardError.constData();
        EXPECT_EQ(platform::readRegistryString(QStringLiteral("software\\LexamoreSS"), QStringLiteral("DataPath")), b.folder);
        const QByteArray said = result.standardOutput;
        // When nothing follows, the entries and PathToPic keep their exact contents and the output
        // never says "now".
        if (!c.follows) {
            EXPECT_EQ(contentOf(idleEntryPath(env)), idleBefore);
            EXPECT_EQ(contentOf(panelEntry), panelBefore);
            EXPECT_EQ(storedPathToPic(b), picturesBefore);
            EXPECT_FALSE(said.contains("now")) << said.constData();
            continue;
        }
        // Every other line kept, the switched-off ones too.
        const QByteArray aFolder = a.folder.toUtf8();
        const QByteArray bFolder = b.folder.toUtf8();
        // Each place that named A's folder now names B's; every other byte, including the
        // switched-off lines, stays.
        EXPECT_EQ(contentOf(idleEntryPath(env)), QByteArray(idleBefore).replace(aFolder, bFolder));
        EXPECT_EQ(contentOf(panelEntry), QByteArray(panelBefore).replace(aFolder, bFolder));
        EXPECT_EQ(platform::readRegistryString(QLatin1String(platform::RunKey), QStringLiteral("LxBPanel")), QString())
            << "the panel's entry was switched on";
        EXPECT_EQ(storedPathToPic(b), b.folder + QStringLiteral("pictures"));
        // Each change is reported on stdout with the old and new path.
        for (const QByteArray &line :
             {"autostart/lexamore-idle.desktop now starts " + bFolder + "lexamore-idle (it started " + aFolder
                  + "lexamore-idle, which is gone)",
              "autostart/LxBPanel.desktop now starts " + bFolder + "LxBackgroundPanel",
              "PathToPic in " + themesIniOf(b).toUtf8() + " now names " + bFolder + "pictures",
              "recorded the install folder " + bFolder + " (it was " + aFolder + ")"})
            EXPECT_TRUE(said.contains(line)) << line.constData() << "\n in: " << said.constData();
        // A second run from B finds nothing to change and reports nothing.
        const ProcessResult again = b.run();
        EXPECT_EQ(again.exitCode, 0);
        EXPECT_FALSE(again.standardOutput.contains("now")) << again.standardOutput.constData();
    }
}

// What stands at the idle entry's name and is no entry is the user's: the
// set-up says so and leaves it (and never opens a FIFO). An empty file holds
// nothing: the entry is written into its place.
TEST(SetupStep, AnythingButAnEntryAtTheIdleEntrysNameIsLeftAndSaid)
{
    // The content of the user's own entry, which the linked case checks is still reached through
    // the link afterwards.
    const QByteArray entryText = "[Desktop Entry]\nType=Application\nName=Mine\nExec=/bin/true\n";
    const struct
    {
        const char *name;
        std::function<void(const QString &path, const TempEnvironment &env)> make;
        // For a null pointer the case expects an entry and nothing on stderr; otherwise the set-up
        // must warn and leave the thing as it was.
        const char *said;   // nullptr: an entry, nothing said
    } cases[] = {
        {"a folder", [](const QString &path, const TempEnvironment &) { ASSERT_TRUE(unusual::make(path, unusual::Kind::Folder)); },
         "is no autostart entry (a folder)"},
        {"a FIFO", [](const QString &path, const TempEnvironment &) { ASSERT_TRUE(unusual::make(path, unusual::Kind::Fifo)); },
         "is no autostart entry (a named pipe)"},
        {"a dangling link", [](const QString &path, const TempEnvironment &) { ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/x.desktop"), path)); },
         "is no autostart entry (a link to /nonexistent/x.desktop, which does not exist)"},
        {"a link to a folder",
         [](const QString &path, const TempEnvironment &env) { ASSERT_TRUE(QFile::link(env.home(), path)); },
         "which is a folder)"},
        {"a file of other text",
         [](const QString &path, const TempEnvironment &) { overwrite(path, "my notes\n[Desktop Entry]\n"); },
         "is no autostart entry (a file that holds no desktop entry)"},
        {"a link to an entry of the user's",
         [entryText](const QString &path, const TempEnvironment &env) {
             ASSERT_TRUE(QFile::link(env.writeFile(QStringLiteral("dotfiles/idle.desktop"), entryText), path));
         },
         nullptr},
        {"an empty file", [](const QString &path, const TempEnvironment &) { overwrite(path, QByteArray()); }, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment env;
        const TestInstall install(env);
        const QString path = idleEntryPath(env);
        // The autostart folder is made first so each case can put its thing at the entry's name.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        c.make(path, env);
        const QFileInfo before(path);
        // Content is read only from a regular file; reading a FIFO would block until a writer
        // opened it.
        const QByteArray contentBefore = before.isFile() ? contentOf(path) : QByteArray();

        QElapsedTimer clock;
        clock.start();
        // A 10000 ms limit: a run that does not finish was held by what stands at the entry's
        // name, such as a FIFO opened for reading.
        const ProcessResult result = runProcess(install.program(), {}, 10000);
        ASSERT_TRUE(result.finished) << "held by what is at the entry's name";
        // The whole run must take under 5000 ms.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(result.exitCode, 3) << "the set-up itself succeeded: " << result.standardError.constData();
        const QFileInfo after(path);
        // The kind of thing at the name (link, its target, folder) must be unchanged.
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.symLinkTarget(), before.symLinkTarget());
        EXPECT_EQ(after.isDir(), before.isDir());
        if (c.said) {
            EXPECT_TRUE(result.standardError.contains(QByteArray("lexamore-setup: ") + path.toUtf8() + " "))
                << result.standardError.constData();
            EXPECT_TRUE(result.standardError.contains(c.said)) << result.standardError.constData();
            EXPECT_TRUE(result.standardError.contains("the screen saver does not come on when the computer is idle"));
            if (before.isFile()) {
                EXPECT_EQ(contentOf(path), contentBefore);
            }
            continue;
        }
        EXPECT_EQ(result.standardError, QByteArray());
        // A link to the user's entry is kept, and the entry it reaches still holds the user's
        // text; an empty file is replaced by the written entry.
        if (before.isSymLink()) {
            EXPECT_EQ(contentOf(path), entryText);
        } else {
            EXPECT_EQ(platform::programFromDesktopExec(entryValue(contentOf(path), "Exec")),
                      install.folder + QStringLiteral("lexamore-idle"));
            EXPECT_TRUE(result.standardOutput.contains("the screen saver comes on when the computer is idle"));
        }
    }
}

// A double click on the menu entry or two start.sh: the second set-up waits
// for the first and finds the user set up.
TEST(SetupStep, OneSetUpAtATime)
{
    // Eight rounds, because the two runs only sometimes overlap.
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        TempEnvironment env;
        const TestInstall install(env);
        QProcess runs[2];
        for (QProcess &run : runs)
            run.start(install.program(), {});
        QList<int> statuses;
        for (QProcess &run : runs) {
            ASSERT_TRUE(run.waitForFinished(20000));
            statuses.append(run.exitCode());
            EXPECT_EQ(run.readAllStandardError().toStdString(), "");
        }
        std::sort(statuses.begin(), statuses.end());
        // After sorting, exactly one run returned 3 and the other 0; two 3s would mean two first
        // set-ups.
        EXPECT_EQ(statuses, (QList<int>{0, 3})) << "exactly one first set-up, no failure";
    }

    // While another set-up holds the lock, one waits for it, however long.
    TempEnvironment env;
    const TestInstall install(env);
    // Held in an optional so reset() releases the lock at a chosen moment while the program waits.
    std::optional<platform::SingleInstanceLock> other(std::in_place, QStringLiteral("LexamoreSetup"));
    ASSERT_EQ(other->state(), platform::SingleInstanceLock::State::Acquired);
    QProcess waiting;
    waiting.start(install.program(), {});
    // Still running after 1500 ms shows that it waits instead of failing or going ahead.
    EXPECT_FALSE(waiting.waitForFinished(1500)) << "did not wait";
    // While it waits, it has made no data folder.
    EXPECT_FALSE(QFileInfo::exists(install.dataFolder));
    other.reset();
    ASSERT_TRUE(waiting.waitForFinished(10000));
    EXPECT_EQ(waiting.exitCode(), 3);
}

// The names in a folder named by its bytes.
QByteArrayList namesIn(const QByteArray &folder)
{
    QByteArrayList names;
    // Reads names as raw bytes with opendir and readdir, so non-UTF-8 names are listed exactly. A
    // folder that cannot be opened gives an empty list.
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (qstrcmp(entry->d_name, ".") && qstrcmp(entry->d_name, ".."))
                names.append(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

// A home folder from an older system, named in Latin-1: its path has no
// UTF-8 text, so the set-up refuses, saying which variable, and makes
// nothing anywhere (its lossy text would name a folder beside HOME).
TEST(SetupStep, AHomeOrInstallFolderThatIsNotUtf8IsRefusedBeforeAnythingIsMade)
{
    const struct
    {
        const char *name;
        QByteArray home;
        std::optional<QByteArray> dataHome, configHome;   // below the root; none: unset
        QByteArray install;
        const char *refused;
    } cases[] = {
        {"a Latin-1 HOME", "/h\xe9me", std::nullopt, std::nullopt, "/opt/lexamore/", "HOME is not valid UTF-8"},
        {"a Latin-1 HOME under UTF-8 XDG folders but the config one", "/h\xe9me", QByteArray("/data"), std::nullopt,
         "/opt/lexamore/", "HOME is not valid UTF-8"},
        {"a Latin-1 XDG_CONFIG_HOME", "/home", QByteArray("/data"), QByteArray("/c\xf6nfig"), "/opt/lexamore/",
         "XDG_CONFIG_HOME is not valid UTF-8"},
        {"a Latin-1 install folder", "/home", QByteArray("/data"), QByteArray("/config"), "/opt/l\xe9xamore/",
         "The install folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment env;
        const TestInstall install(env, QStringLiteral("opt/lexamore/"));
        const QByteArray root = QFile::encodeName(env.root());
        ::mkdir((root + c.home).constData(), 0700);
        // Started through a link with a UTF-8 name: the program's own path is
        // the folder's bytes all the same.
        ASSERT_EQ(::rename((root + "/opt/lexamore").constData(), (root + c.install).constData()), 0);
        ASSERT_EQ(::symlink((root + c.install + "lexamore-setup").constData(), (root + "/setup-link").constData()), 0);
        qputenv("HOME", root + c.home);
        for (const auto &[variable, value] : {std::pair{"XDG_DATA_HOME", c.dataHome}, std::pair{"XDG_CONFIG_HOME", c.configHome}})
            value ? qputenv(variable, root + *value) : qunsetenv(variable);
        // The root's names before the run; any new one means something was made beside HOME.
        const QStringList before = QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        // Started without a QProcessEnvironment, whose texts would lose the bytes.
        QProcess setup;
        // Without a QProcessEnvironment the child inherits this process's environment as raw
        // bytes.
        setup.start(env.root() + QStringLiteral("/setup-link"), {});
        ASSERT_TRUE(setup.waitForFinished(20000));
        EXPECT_EQ(setup.exitCode(), 1);
        const QByteArray said = setup.readAllStandardError();
        EXPECT_TRUE(said.startsWith("lexamore-setup: ")) << said.constData();
        EXPECT_TRUE(said.contains(c.refused)) << said.constData();
        EXPECT_EQ(QDir(env.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << "made beside HOME";
        // HOME, data and config must each be empty; a folder that does not exist also lists as
        // empty.
        for (const QByteArray &folder : {c.home, QByteArray("/data"), QByteArray("/config")})
            EXPECT_EQ(namesIn(root + folder), QByteArrayList()) << folder.constData();
    }
}

} // namespace
