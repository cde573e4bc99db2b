/*
 * Installs the built project once for the whole suite into a temporary prefix with cmake
 * --install, then checks what the install gives the desktop. It checks menu entries that pass
 * desktop-file-validate and start programs inside the prefix, icons in the hicolor theme, the
 * vocabulary MIME type and its icon, help pages, and window classes that match StartupWMClass.
 * SetUpTestSuite runs the install and keeps the prefix and result in statics that every test
 * shares. Each test's SetUp first asserts that the install succeeded, so a failed install fails
 * every test with the install's own output. External tools do the checking: desktop-file-validate,
 * gio, xdotool, xprop, update-mime-database and xdg-mime.
 */
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/x11/X11TestSupport.h"

#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares as empty instead
// of stopping the test here.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes the first line that starts with "key=" exactly, with no trimming and no group or locale
// handling, so "Name[de]=" never matches "Name". Example: for the line "Exec=/p/x %f" and key
// "Exec", mid(5) gives "/p/x %f". A missing key gives an empty string.
QString entryValue(const QByteArray &entry, const QByteArray &key)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

// Joins stdout and stderr so an assertion message shows everything the process printed, and a
// check for empty output covers both channels.
QString output(const ProcessResult &result)
{
    return QString::fromUtf8(result.standardOutput + result.standardError);
}

// The project installed into a temporary prefix, as a user or packager does.
class DesktopIntegrationTest : public ::testing::Test
{
protected:
    // Runs once before the first test, with a 240000 ms limit on the install. The objects stay in
    // statics until TearDownTestSuite, so every test reads the same prefix.
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        s_install = new ProcessResult(runProcess(QStringLiteral(CMAKE_COMMAND_PATH),
                                                 {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER),
                                                  QStringLiteral("--prefix"), s_prefix->path()},
                                                 240000));
    }
    static void TearDownTestSuite()
    {
        delete s_install;
        delete s_prefix;
    }
    void SetUp() override
    {
        // Checked per test so that each test reports the install's output when the install failed.
        ASSERT_EQ(s_install->exitCode, 0) << output(*s_install).toStdString();
    }

    static QString prefix() { return s_prefix->path(); }
    // share() and installFolder() end in "/", so callers append relative names directly.
    static QString share() { return prefix() + QStringLiteral("/" DATA_FOLDER "/"); }
    static QString installFolder() { return prefix() + QStringLiteral("/" INSTALL_FOLDER "/"); }
    // Returns bare file names of the *.desktop files directly in applications, not their paths.
    static QStringList entries()
    {
        return QDir(share() + QStringLiteral("applications"))
            .entryList({QStringLiteral("*.desktop")}, QDir::Files);
    }

    static QTemporaryDir *s_prefix;
    static ProcessResult *s_install;
};

QTemporaryDir *DesktopIntegrationTest::s_prefix = nullptr;
ProcessResult *DesktopIntegrationTest::s_install = nullptr;

// Whatever programs are built get an entry; each one is valid, starts its
// program in the prefix and has its icon in the icon theme.
TEST_F(DesktopIntegrationTest, EveryInstalledDesktopEntryIsValidWithItsProgramAndIcon)
{
    // Only the screen saver's entry is required; the loop then covers whatever other entries the
    // build produced.
    ASSERT_TRUE(entries().contains(QStringLiteral("lexamore-screensaver.desktop")));
    for (const QString &name : entries()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = share() + QStringLiteral("applications/") + name;
        // desktop-file-validate can print hints and still exit 0, so both the exit code and an
        // empty output are required.
        const ProcessResult validate = runProcess(QStringLiteral("desktop-file-validate"), {path});
        EXPECT_EQ(validate.exitCode, 0);
        EXPECT_EQ(output(validate), QString());

        const QByteArray entry = contentOf(path);
        // The program path comes from the Exec value through programFromDesktopExec, so quoting in
        // Exec is undone before the path is checked.
        const QString program = platform::programFromDesktopExec(entryValue(entry, "Exec"));
        EXPECT_TRUE(program.startsWith(installFolder())) << program.toStdString();
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
        // The icon is named after the entry's file: lexamore-builder.desktop needs
        // Icon=lexamore-builder and the file icons/hicolor/scalable/apps/lexamore-builder.svg.
        EXPECT_EQ(entryValue(entry, "Icon"), QFileInfo(name).completeBaseName());
        EXPECT_TRUE(QFileInfo(share() + QStringLiteral("icons/hicolor/scalable/apps/%1.svg")
                                            .arg(entryValue(entry, "Icon")))
                        .isFile());
        // Categories is a semicolon list with a trailing ";", so it is split and matched on whole
        // items; a substring such as "EducationX" would not count.
        EXPECT_TRUE(entryValue(entry, "Categories").split(u';').contains(QStringLiteral("Education")));
    }
    // The watcher is started at login only, never from the menu.
    EXPECT_FALSE(entries().contains(QStringLiteral("lexamore-idle.desktop")));
    // The watcher has no menu entry, but its program must still be installed and executable.
    EXPECT_TRUE(QFileInfo(installFolder() + QStringLiteral("lexamore-idle")).isExecutable());
}

TEST_F(DesktopIntegrationTest, BuilderEntryOpensVocabularyFiles)
{
    // The builder is optional in the build, so its entry's absence skips the test instead of
    // failing it.
    if (!entries().contains(QStringLiteral("lexamore-builder.desktop")))
        GTEST_SKIP() << "the builder is not built";
    const QByteArray entry = contentOf(share() + QStringLiteral("applications/lexamore-builder.desktop"));
    EXPECT_EQ(entryValue(entry, "MimeType"), QStringLiteral("application/x-lexamore-vocabulary;"));
    // The " %f" field code makes the launcher pass one file path, which is how an opened
    // vocabulary reaches the builder.
    EXPECT_TRUE(entryValue(entry, "Exec").endsWith(QStringLiteral(" %f")));
}

// A task bar puts a program's windows under its entry by StartupWMClass: it is
// the class of the windows the program shows, started as the desktop's menu
// starts it (GLib's launcher, which also proves the entry loads).
TEST_F(DesktopIntegrationTest, EveryEntrysWindowClassIsTheClassOfItsProgramsWindows)
{
    // The environment stays alive for the whole loop; its home folder is passed to processesOf to
    // find the launched programs' processes.
    TempEnvironment env;
    // The programs need a data folder, made by the set-up of the prefix.
    const ProcessResult setup = runProcess(installFolder() + QStringLiteral("lexamore-setup"), {});
    // Exit code 3 is what the first set-up returns, as the set-up tests expect; any other code
    // means this run did not make the data folder fresh.
    ASSERT_EQ(setup.exitCode, 3) << output(setup).toStdString();

    const QStringList programs = {QStringLiteral("lexamore-screensaver"), QStringLiteral("lexamore-panel"),
                                  QStringLiteral("lexamore-configurator"), QStringLiteral("lexamore-builder"),
                                  QStringLiteral("lexamore-wizard")};
    for (const QString &name : programs) {
        SCOPED_TRACE(name.toStdString());
        const QString path = share() + QStringLiteral("applications/") + name + QStringLiteral(".desktop");
        if (!QFileInfo::exists(path)) {
            ADD_FAILURE() << "no entry";
            continue;
        }
        const QByteArray entry = contentOf(path);
        const QString program = platform::programFromDesktopExec(entryValue(entry, "Exec"));
        // gio launch returns once it has started the program, so the window is polled for
        // afterwards. A non-zero exit also means the entry failed to load.
        const ProcessResult launch = runProcess(QStringLiteral("gio"), {QStringLiteral("launch"), path});
        ASSERT_EQ(launch.exitCode, 0) << output(launch).toStdString();

        // The class of the program's first visible window (xprop prints
        // WM_CLASS(STRING) = "instance", "class").
        QString windowClass;
        // Polls for up to 15000 ms. The lambda succeeds at the first process whose first visible
        // window reports a non-empty class; otherwise waitFor calls it again.
        x11test::waitFor(
            [&] {
                for (qint64 pid : processesOf(program, env.home())) {
                    const QByteArrayList windows =
                        x11test::xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--pid"), QString::number(pid)})
                            .split('\n');
                    // xdotool prints one window id per line; an empty first line means this
                    // process has no visible window yet.
                    if (windows.value(0).isEmpty())
                        continue;
                    const ProcessResult xprop = runProcess(
                        QStringLiteral("xprop"), {QStringLiteral("-id"), QString::fromLatin1(windows.first()),
                                                  QStringLiteral("WM_CLASS")});
                    // Static, so the pattern is built once across all calls. captured(2) is the
                    // second quoted string, the class: from WM_CLASS(STRING) = "inst", "Cls" it
                    // takes "Cls".
                    static const QRegularExpression classes(QStringLiteral(R"re("([^"]*)", "([^"]*)")re"));
                    windowClass = classes.match(QString::fromUtf8(xprop.standardOutput)).captured(2);
                    // Returns from the first process that has a window, so if its class is still
                    // empty the whole check is retried on the next poll.
                    return !windowClass.isEmpty();
                }
                return false;
            },
            15000);
        // If the wait timed out, windowClass is empty and both this check and the StartupWMClass
        // comparison fail.
        EXPECT_FALSE(windowClass.isEmpty()) << "no window of " << program.toStdString();
        EXPECT_EQ(entryValue(entry, "StartupWMClass"), windowClass);

        // Stops the program before the next one starts. It runs up to 50 rounds 100 ms apart,
        // SIGTERM for rounds 0–24 and SIGKILL from round 25, and ends early once no process of it
        // is left.
        for (int attempt = 0; attempt < 50 && !processesOf(program, env.home()).isEmpty(); ++attempt) {
            for (qint64 pid : processesOf(program, env.home()))
                ::kill(pid_t(pid), attempt < 25 ? SIGTERM : SIGKILL);
            QThread::msleep(100);
        }
    }
}

// GLib's launcher cannot start a program whose path holds "%" (it looks for
// the file before it undoes the entry's "%%"): such a prefix is refused before
// anything is installed.
TEST_F(DesktopIntegrationTest, APrefixHoldingAPercentSignIsRefusedWithItsReason)
{
    // The parent temporary folder also removes the refused prefix if anything was made inside it.
    QTemporaryDir parent;
    const QString percent = parent.path() + QStringLiteral("/100% local");
    const ProcessResult install = runProcess(QStringLiteral(CMAKE_COMMAND_PATH),
                                             {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER),
                                              QStringLiteral("--prefix"), percent},
                                             60000);
    EXPECT_NE(install.exitCode, 0);
    // simplified() folds line breaks and runs of blanks into single spaces, so the message is
    // found even if it was wrapped across lines.
    EXPECT_TRUE(output(install).simplified().contains(
        QStringLiteral("cannot start programs from a folder whose path holds")))
        << output(install).toStdString();
    // Neither the install nor the data folder exists, which shows the refusal came before any file
    // was copied.
    EXPECT_FALSE(QFileInfo::exists(percent + QStringLiteral("/" INSTALL_FOLDER)));
    EXPECT_FALSE(QFileInfo::exists(percent + QStringLiteral("/" DATA_FOLDER)));
}

// A vocabulary is an SQLite file: its name, not its content, makes it ours.
TEST_F(DesktopIntegrationTest, VocabularyFilesHaveTheMimeTypeOnceTheDatabaseIsUpdated)
{
    TempEnvironment env;
    // Builds the MIME cache in the prefix's share/mime from its packages; this run also writes the
    // mime/icons file read below.
    const ProcessResult update = runProcess(QStringLiteral("update-mime-database"), {share() + QStringLiteral("mime")});
    ASSERT_EQ(update.exitCode, 0) << output(update).toStdString();

    const QString sample = installFolder() + QStringLiteral("samples/French-English.lxdb");
    const QString vocabulary = env.root() + QStringLiteral("/My Words.lxdb");
    const QString other = env.root() + QStringLiteral("/My Words.db");
    // Both copies hold the same SQLite bytes and differ only in extension, so the type can come
    // only from the name pattern.
    ASSERT_TRUE(QFile::copy(sample, vocabulary));
    ASSERT_TRUE(QFile::copy(sample, other));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Puts the prefix's share folder first, so its MIME database is found before the system's.
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), share() + QStringLiteral(":/usr/local/share:/usr/share"));
    // A desktop whose file manager reads the shared MIME database.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    const auto typeOf = [&](const QString &file) {
        // Only stdout is used, trimmed of its final newline, so it compares equal to the bare type
        // name.
        return runProcess(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file},
                          20000, environment)
            .standardOutput.trimmed();
    };
    EXPECT_EQ(typeOf(vocabulary), QByteArray("application/x-lexamore-vocabulary"));
    EXPECT_NE(typeOf(other), QByteArray("application/x-lexamore-vocabulary"));

    // File managers show the type with the icon it names, one of the prefix's.
    const QByteArray icons = contentOf(share() + QStringLiteral("mime/icons"));
    // mime/icons holds "type:icon" lines; the trailing newline makes the icon name match whole
    // rather than as a prefix of a longer name.
    EXPECT_TRUE(icons.contains("application/x-lexamore-vocabulary:lexamore-builder\n")) << icons.constData();
    EXPECT_TRUE(QFileInfo(share() + QStringLiteral("icons/hicolor/scalable/apps/lexamore-builder.svg")).isFile());
}

// The help's pictures are the program icons beside the programs.
TEST_F(DesktopIntegrationTest, HelpPagesAndIconsAreInTheInstallFolder)
{
    // Every listed help page and the style sheet must be a regular file in help/.
    for (const char *page : {"index.html", "screensaver.html", "panel.html", "configurator.html",
                             "builder.html", "wizard.html", "speech.html", "style.css"})
        EXPECT_TRUE(QFileInfo(installFolder() + QStringLiteral("help/") + QLatin1String(page)).isFile()) << page;
    // The icon beside the programs must be byte for byte the one in the icon theme.
    for (const char *icon : {"lexamore-screensaver", "lexamore-panel", "lexamore-configurator",
                             "lexamore-builder", "lexamore-wizard"})
        EXPECT_EQ(contentOf(installFolder() + QStringLiteral("icons/%1.svg").arg(QLatin1String(icon))),
                  contentOf(share() + QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(icon))))
            << icon;
    EXPECT_TRUE(QFileInfo(share() + QStringLiteral("mime/packages/lexamore-vocabulary.xml")).isFile());
}

} // namespace
