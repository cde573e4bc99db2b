#include "tests/support/ProcessRunner.h"
#include "tests/support/RefusedWrites.h"
#include "tests/support/TempEnvironment.h"

#include "platform/DesktopEntry.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void overwrite(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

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
    explicit TestInstall(const TempEnvironment &env,
                         const QString &relativeFolder = QStringLiteral("opt/Lexamore Tutor/lib/lexamore/"))
        : folder(env.root() + u'/' + relativeFolder),
          dataFolder(env.dataHome() + QStringLiteral("/Lexamore/"))
    {
        for (const auto &[file, content] : Samples)
            QFile::setPermissions(env.writeFile(relativeFolder + QStringLiteral("samples/") + file, content),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        env.writeFile(relativeFolder + QStringLiteral("samples/notes.txt"), "not a vocabulary");
        QFile::copy(builtProgramFolder() + QStringLiteral("/lexamore-setup"), program());
    }

    QString program() const { return folder + QStringLiteral("lexamore-setup"); }
    ProcessResult run() const { return runProcess(program(), {}); }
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
    ASSERT_TRUE(QFile::remove(install.vocabulary(QStringLiteral("Basic.lxdb"))));
    // A link that points nowhere is the user's as well.
    const QString spanish = install.vocabulary(QStringLiteral("Travel Words/Spanish.LXDB"));
    ASSERT_TRUE(QFile::remove(spanish));
    ASSERT_TRUE(QFile::link(QStringLiteral("/nonexistent/elsewhere.lxdb"), spanish));

    const ProcessResult second = install.run();
    EXPECT_EQ(second.exitCode, 0) << "set up before: " << second.standardError.constData();
    EXPECT_EQ(contentOf(install.vocabulary(QStringLiteral("german.lxdb"))), changedVocabulary);
    EXPECT_EQ(contentOf(install.configIni()), changedConfig);
    EXPECT_EQ(QFile::symLinkTarget(spanish), QStringLiteral("/nonexistent/elsewhere.lxdb"));
    EXPECT_EQ(contentOf(install.vocabulary(QStringLiteral("Basic.lxdb"))), QByteArray("basic sample"));
}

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
    EXPECT_EQ(entryValue(entry, "TryExec"), install.folder + QStringLiteral("lexamore-idle"));
    QProcess validate;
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

    ASSERT_TRUE(QFile::remove(entryPath));
    ASSERT_EQ(install.run().exitCode, 0);
    EXPECT_EQ(contentOf(entryPath), entry);
}

// A first set-up that fails leaves no data folder, so that the run after the
// cause is mended is a first set-up again (and shows the wizard).
TEST(SetupStep, AFailedFirstSetUpLeavesNothingThatCountsAsSetUp)
{
    using Arrange = std::function<void(const TempEnvironment &, const TestInstall &)>;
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
        if (c.arrange)
            c.arrange(env, install);
        const ProcessResult result = install.run();
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.startsWith("lexamore-setup: ")) << result.standardError.constData();
        EXPECT_TRUE(result.standardError.contains(c.error)) << result.standardError.constData();
        EXPECT_FALSE(QFileInfo::exists(install.dataFolder)) << "a data folder counts as set up";
        EXPECT_EQ(QDir(env.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList()) << "a half-made folder was left";
        EXPECT_FALSE(QFileInfo::exists(env.configHome() + QStringLiteral("/autostart/lexamore-idle.desktop")));
        if (!c.mend)
            continue;
        c.mend(env, install);
        const ProcessResult mended = install.run();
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
        const refused::FileSizeLimit full(0);
        first = install.run();
    }
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_TRUE(first.standardError.contains("Cannot copy")) << first.standardError.constData();
    EXPECT_EQ(QDir(env.dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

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
    EXPECT_TRUE(again.standardError.contains("Cannot write " + registry.toUtf8())) << again.standardError.constData();
    EXPECT_EQ(contentOf(registry), registryBefore);
    EXPECT_EQ(contentOf(install.configIni()), configBefore);
    EXPECT_EQ(QDir(QFileInfo(registry).path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
              ".registry.ini.lock registry.ini");
}

} // namespace
