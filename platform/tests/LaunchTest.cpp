/*
 * Checks that startProgram and openWithDesktop launch their target without a shell and without
 * waiting for it, using a shell-script stub that writes its process id and arguments to a file and
 * then waits for a release file. The fixture puts the stub in a folder whose name holds blanks,
 * quotes and a dollar sign, makes a work folder the current folder, and saves the current folder
 * and PATH so TearDown can put them back. startAndRecord clears the marker files, runs the start
 * call, reads what the stub recorded, takes its session id while it still runs, and then releases
 * it.
 */
#include "platform/Launch.h"

#include "tests/support/TempEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Records its process id and its arguments one per line, then waits for the
// test to release it, so that the test sees whether the caller waited.
const QByteArray StubScript =
    "#!/bin/sh\n"
    "here=$(dirname \"$0\")\n"
    "{ echo $$; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$here/argv.tmp\"\n"
    "mv \"$here/argv.tmp\" \"$here/argv\"\n"
    "i=0\n"
    "while [ ! -e \"$here/release\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
    ": > \"$here/done\"\n";

// Polls condition every 10 ms until it holds or ms milliseconds pass, so a missing file becomes a
// test failure instead of a hang. The condition is always checked at least once, even when ms is
// 0.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

class LaunchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Blanks, quotes and $ in the program's own path too.
        folder = env.root() + QStringLiteral("/stub dir $x 'q'");
        // writeFile takes a path relative to the root, so this also creates the folder named
        // above.
        stub = env.writeFile(QStringLiteral("stub dir $x 'q'/record args"), StubScript);
        // Owner read, write and execute only, so the script can be started directly. An ASSERT in
        // SetUp ends the test before its body runs.
        ASSERT_TRUE(QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        workFolder = env.root() + QStringLiteral("/work");
        QDir().mkpath(workFolder);
        oldCurrent = QDir::currentPath();
        // Relative names resolve here, and any "touch injected" that reached a shell would leave
        // its file here.
        QDir::setCurrent(workFolder);
        oldPath = qgetenv("PATH");
    }

    void TearDown() override
    {
        // Releases a stub that a failed test left waiting. The stub would otherwise give up only
        // after 200 sleeps of 0.05 s.
        QFile(folder + QStringLiteral("/release")).open(QIODevice::WriteOnly);
        QDir::setCurrent(oldCurrent);
        qputenv("PATH", oldPath);
        platform::setDesktopOpenerForTesting(QString());
    }

    struct Recorded
    {
        pid_t pid = -1;
        pid_t session = -1;   // taken while the stub still runs
        QStringList arguments;
    };

    // Runs start (which must start the stub) and gives what the stub recorded.
    Recorded startAndRecord(const std::function<bool()> &start)
    {
        // Clears markers from an earlier row so that the existence checks below see only this
        // start.
        for (const char *name : {"argv", "release", "done"})
            QFile::remove(folder + u'/' + QLatin1String(name));
        Recorded recorded;
        if (!start()) {
            ADD_FAILURE() << "not started";
            return recorded;
        }
        // The stub is still waiting for its release: the caller did not wait.
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/done")));
        // The stub writes argv.tmp and then renames it, so argv appears with all of its lines at
        // once.
        if (!waitFor([&] { return QFile::exists(folder + QStringLiteral("/argv")); })) {
            ADD_FAILURE() << "the stub recorded nothing";
            return recorded;
        }
        QFile file(folder + QStringLiteral("/argv"));
        file.open(QIODevice::ReadOnly);
        // The file ends with a newline, so split leaves one empty last element, which is dropped.
        // For example "123\na\n\n" gives ["123","a","",""] and then ["123","a",""], so an empty
        // argument survives.
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeLast();
        // The first line is the stub's own $$, which is its process id.
        recorded.pid = lines.takeFirst().toInt();
        recorded.arguments = lines;
        // Must come after argv exists and before the release. Once the stub ends, getsid on its
        // pid fails and gives -1.
        recorded.session = ::getsid(recorded.pid);

        // Waiting for done makes the stub finish its loop before the next row starts it again.
        QFile(folder + QStringLiteral("/release")).open(QIODevice::WriteOnly);
        EXPECT_TRUE(waitFor([&] { return QFile::exists(folder + QStringLiteral("/done")); }));
        return recorded;
    }

    TempEnvironment env;
    QString folder;
    QString stub;
    QString workFolder;
    QString oldCurrent;
    QByteArray oldPath;
};

TEST_F(LaunchTest, ArgumentsArriveUnchangedAndTheCallerDoesNotWait)
{
    // Every shell quoting or expansion form appears here. If any of them went through a shell, the
    // arguments would change or an "injected" file would appear. The empty QString must arrive as
    // an empty argument rather than be dropped.
    const QStringList arguments = {
        QStringLiteral("two words"),
        QStringLiteral("\"double\" 'single'"),
        QStringLiteral("$(touch injected)"),
        QStringLiteral("`touch injected`; touch injected"),
        QStringLiteral("-leading"),
        QStringLiteral("--"),
        QStringLiteral("$HOME *"),
        QStringLiteral("back\\slash"),
        QString(),
        QStringLiteral("Wörter"),
    };
    const Recorded recorded = startAndRecord([&] { return platform::startProgram(stub, arguments); });
    EXPECT_EQ(recorded.arguments, arguments);
    EXPECT_FALSE(QFile::exists(workFolder + QStringLiteral("/injected")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/injected")));

    // Detached in a session of its own, and reaped once it has ended.
    ASSERT_GT(recorded.pid, 0);
    // A child's session id equals its own pid only when it has become the leader of a new session.
    EXPECT_EQ(recorded.session, recorded.pid);
    // kill with signal 0 still succeeds on an unreaped zombie. ESRCH therefore shows that the
    // process has also been reaped.
    EXPECT_TRUE(waitFor([&] { return ::kill(recorded.pid, 0) != 0 && errno == ESRCH; }));
}

TEST_F(LaunchTest, RefusesWhatIsNoProgram)
{
    const QString plainFile = env.writeFile(QStringLiteral("plain file"), "#!/bin/sh\n");
    env.writeFile(QStringLiteral("work/lexamore-stub"), StubScript);
    QFile::setPermissions(workFolder + QStringLiteral("/lexamore-stub"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Empty and relative entries name the current folder for a shell; never here.
    qputenv("PATH", ":.:work:/nonexistent");
    struct Row { const char *name; QString program; };
    const Row rows[] = {
        {"missing program", env.root() + QStringLiteral("/no such program")},
        {"a folder", folder},
        {"not executable", plainFile},
        {"empty name", QString()},
        {"bare name in the current folder only", QStringLiteral("lexamore-stub")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(platform::startProgram(row.program, {QStringLiteral("x")}));
    }
}

TEST_F(LaunchTest, BareNameIsFoundThroughPath)
{
    // The stub's folder sits behind a missing entry. Its name is encoded the way file names are
    // for PATH.
    qputenv("PATH", "/nonexistent:" + QFile::encodeName(folder) + ":/usr/bin:/bin");
    const Recorded recorded = startAndRecord([] {
        return platform::startProgram(QStringLiteral("record args"), {QStringLiteral("a b")});
    });
    EXPECT_EQ(recorded.arguments, QStringList{QStringLiteral("a b")});
}

TEST_F(LaunchTest, DesktopOpenGetsTheTargetAsOneArgument)
{
    // The stub stands in for the desktop opener, so the recorded arguments are exactly what the
    // opener would get.
    platform::setDesktopOpenerForTesting(stub);
    struct Row { const char *name; QString target; QString expected; };
    const Row rows[] = {
        {"web page", QStringLiteral("https://example.org/a b?x=1&y=$(touch injected)"),
         QStringLiteral("https://example.org/a b?x=1&y=$(touch injected)")},
        {"mail link", QStringLiteral("mailto:a@example.org?subject=Hello 'you'"),
         QStringLiteral("mailto:a@example.org?subject=Hello 'you'")},
        {"help file with blanks", env.root() + QStringLiteral("/Lexamore Tutor Screensaver.chm"),
         env.root() + QStringLiteral("/Lexamore Tutor Screensaver.chm")},
        {"leading '-' is never an option", QStringLiteral("-help.chm"),
         workFolder + QStringLiteral("/-help.chm")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Recorded recorded = startAndRecord([&] { return platform::openWithDesktop(row.target); });
        EXPECT_EQ(recorded.arguments, QStringList{row.expected});
    }
    EXPECT_FALSE(QFile::exists(workFolder + QStringLiteral("/injected")));

    // With an opener that does not exist, openWithDesktop reports failure.
    platform::setDesktopOpenerForTesting(env.root() + QStringLiteral("/no such opener"));
    EXPECT_FALSE(platform::openWithDesktop(QStringLiteral("https://example.org/")));
}

} // namespace
