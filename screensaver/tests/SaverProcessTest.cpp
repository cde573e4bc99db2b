/*
 * Runs the built saver process in configure, preview and saver modes, checking how it starts the
 * configurator, parses arguments, holds its single-instance lock and finds the SQLite library. The
 * configure tests place shell scripts where a configurator could be found; each script writes its
 * pid and arguments beside itself and then sleeps, so stubArguments can read what it got and kill
 * it. The lock tests read /proc/locks instead of trying the lock. The library test sets LD_DEBUG
 * and parses the loader's log from standard error. The data path comes from a registry.ini file
 * written into the temporary config folder.
 */
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

#include "platform/Library.h"
#include "platform/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString saverProgram()
{
    return builtProgramFolder() + QStringLiteral("/Lexamore_Tutor_Screensaver");
}

void writeDataPath(const TempEnvironment &env, const QString &folder)
{
    // The folder is written exactly as given; callers pass it with a trailing slash.
    env.writeFile(QStringLiteral("config/lexamore/registry.ini"),
                  "[HKEY_CURRENT_USER\\software\\LexamoreSS]\nDataPath=" + folder.toUtf8() + "\n");
}

// A stand-in program that records its argument count and arguments beside
// itself and then stays, so that a caller waiting for it would hang.
QString writeStub(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The script writes its pid first. It writes its argument count and arguments to a .part file
    // and renames it, so a reader that sees .argv sees it whole. exec keeps the pid, so the
    // recorded pid is the sleeping process.
    file.write("#!/bin/sh\n"
               "echo $$ > \"$0.pid\"\n"
               "printf '%s\\n' \"$#\" \"$@\" > \"$0.argv.part\"\n"
               "mv \"$0.argv.part\" \"$0.argv\"\n"
               "exec sleep 20\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What the stub recorded, once it has run (empty when it never ran), and the
// stub ended, so that no test leaves it behind.
QByteArray stubArguments(const QString &stub, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    // With waitMs 0 the file is checked once, without sleeping.
    while (!QFileInfo::exists(stub + QStringLiteral(".argv")) && timer.elapsed() < waitMs)
        QThread::msleep(10);
    QFile pidFile(stub + QStringLiteral(".pid"));
    if (pidFile.open(QIODevice::ReadOnly)) {
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
        // The pid file is written before .argv, so a stub that ran can be killed here even when
        // this wait ran out.
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
    QFile argv(stub + QStringLiteral(".argv"));
    return argv.open(QIODevice::ReadOnly) ? argv.readAll() : QByteArray();
}

} // namespace

TEST(SaverConfigureMode, StartsTheConfiguratorFromAFolderWithABlankAndEndsAtOnce)
{
    for (const char *argument : {"/c", "/C:1234"}) {
        SCOPED_TRACE(argument);
        TempEnvironment env;
        const QString install = env.root() + QStringLiteral("/Lexamore Tutor/bin/");
        const QString stub = writeStub(install + QStringLiteral("Configurator"));
        // The path up to the blank, taken for a program, must never run.
        const QString prefix = writeStub(env.root() + QStringLiteral("/Lexamore"));
        writeDataPath(env, install);

        QElapsedTimer timer;
        timer.start();
        const ProcessResult result = runProcess(saverProgram(), {QString::fromLatin1(argument)}, 10000);
        EXPECT_TRUE(result.finished);
        // The configurator sleeps 20 seconds, so finishing under 5 seconds shows that the saver
        // did not wait for it.
        EXPECT_LT(timer.elapsed(), 5000) << "the saver waited for the Configurator";
        EXPECT_EQ(result.exitCode, 0);
        // "0\n" is the recorded argument count: the configurator was started with no arguments.
        EXPECT_EQ(stubArguments(stub, 5000), QByteArray("0\n"));
        EXPECT_EQ(stubArguments(prefix, 0), QByteArray());
    }
}

TEST(SaverConfigureMode, MissingConfiguratorStillEndsWithZero)
{
    TempEnvironment env;
    const QString install = env.root() + QStringLiteral("/install/");
    QDir().mkpath(install);
    writeDataPath(env, install);
    const ProcessResult result = runProcess(saverProgram(), {QStringLiteral("c")}, 10000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
}

TEST(SaverConfigureMode, WithoutDataPathTheConfiguratorComesFromPathNeverTheCurrentFolder)
{
    TempEnvironment env;   // no registry file: DataPath is missing
    const QString here = writeStub(env.root() + QStringLiteral("/cwd/Configurator"));
    const QString onPath = writeStub(env.root() + QStringLiteral("/onpath/Configurator"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both "." and the empty entry name the current folder, where a configurator also waits; only
    // the one in onpath may run.
    environment.insert(QStringLiteral("PATH"),
                       QStringLiteral(".::%1/onpath:/usr/bin:/bin").arg(env.root()));

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(env.root() + QStringLiteral("/cwd")));
    const ProcessResult result = runProcess(saverProgram(), {QStringLiteral("-c")}, 10000, environment);
    QDir::setCurrent(before);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(stubArguments(onPath, 5000), QByteArray("0\n"));
    EXPECT_EQ(stubArguments(here, 200), QByteArray());
}

TEST(SaverPreviewMode, UnreadableWindowNumberEndsWithOne)
{
    TempEnvironment env;
    // The cases are a missing id, letters, trailing letters, an empty id, an id joined to the
    // switch, a negative id, and a number above the 32-bit range. Each must end with 1 and one
    // line on standard error.
    const QStringList rows[] = {
        {"/p"}, {"/p", "abc"}, {"-P", "12ab"}, {"p", ""}, {"/P1234"}, {"/p", "-5"}, {"/p", "99999999999"},
    };
    for (const QStringList &arguments : rows) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const ProcessResult result = runProcess(saverProgram(), arguments, 10000);
        EXPECT_TRUE(result.finished);
        EXPECT_FALSE(result.crashed);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.standardError.count('\n'), 1) << result.standardError.constData();
    }
}

namespace {

// Whether the process holds the flock on the file: read from /proc/locks, so
// that looking never takes the lock from the saver.
bool holdsLock(qint64 pid, const QString &lockFile)
{
    struct stat st;
    if (::stat(QFile::encodeName(lockFile).constData(), &st) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    // The device:inode field of /proc/locks ends in ":<inode>", so matching that suffix finds the
    // lock file without knowing the device.
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype flock = fields.indexOf("FLOCK");
        // Counting from FLOCK, the fields run type, mode, pid, then device:inode at +4. A "->"
        // before FLOCK marks a request still blocked, which holds nothing.
        if (flock < 1 || fields.at(flock - 1) == "->" || fields.size() < flock + 5)
            continue;
        if (fields.at(flock + 3).toLongLong() == pid && fields.at(flock + 4).endsWith(inode))
            return true;
    }
    return false;
}

bool waitForLock(QProcess &process, const QString &lockFile)
{
    if (!process.waitForStarted(10000))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        if (holdsLock(process.processId(), lockFile))
            return true;
        // A process that has ended will never take the lock, so the wait stops early.
        if (process.state() != QProcess::Running)
            return false;
        QThread::msleep(10);
    }
    return false;
}

} // namespace

TEST(SaverMode, SecondCopyEndsAtOnceAndAKilledCopyBlocksNothing)
{
    TempEnvironment env;
    // The lock file sits in the runtime folder, named with the user id.
    const QString lockFile = QStringLiteral("%1/LexamoreSSSemaphore-%2.lock").arg(env.runtimeDir()).arg(::getuid());
    QProcess first;
    first.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    first.start(saverProgram(), {QStringLiteral("/s")});
    ASSERT_TRUE(waitForLock(first, lockFile));

    // Both "/s" and no argument at all must end at once with 0 while the first copy holds the
    // lock, and the first copy keeps running.
    for (const QStringList &arguments : {QStringList{QStringLiteral("/s")}, QStringList{}}) {
        QElapsedTimer timer;
        timer.start();
        const ProcessResult second = runProcess(saverProgram(), arguments, 10000);
        EXPECT_TRUE(second.finished);
        EXPECT_EQ(second.exitCode, 0);
        EXPECT_LT(timer.elapsed(), 5000);
    }
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGKILL);
    first.waitForFinished(5000);

    QProcess next;
    next.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    next.start(saverProgram(), {QStringLiteral("/S")});
    EXPECT_TRUE(waitForLock(next, lockFile));
    next.kill();
    next.waitForFinished(5000);
}

namespace {

// The file the system's SQLite library was loaded from in this process.
QString systemSqliteLibrary()
{
    const platform::ModuleHandle module = platform::loadLibrary(QStringLiteral("libsqlite3.so.0"));
    Dl_info info{};
    // Loading the system library into the test process and asking dladdr about one of its symbols
    // gives the file it came from.
    if (!module || !::dladdr(reinterpret_cast<void *>(platform::procAddress(module, "sqlite3_libversion")), &info))
        return QString();
    return QFile::decodeName(info.dli_fname);
}

// The files of the SQLite library that the run loaded, as the dynamic loader
// reports them.
QStringList loadedSqlite(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With LD_DEBUG=libs the glibc loader writes a "calling init: <path>" line to standard error
    // for each library it initialises.
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    const ProcessResult result = runProcess(saverProgram(), arguments, 10000, environment);
    EXPECT_TRUE(result.finished);
    QStringList files;
    const QByteArray marker = "calling init: ";
    for (const QByteArray &line : result.standardError.split('\n')) {
        const qsizetype at = line.indexOf(marker);
        if (at >= 0 && line.contains("libsqlite3"))
            files.append(QFile::decodeName(line.mid(at + marker.size()).trimmed()));
    }
    return files;
}

} // namespace

TEST(SaverStartUp, EveryModeBindsSqliteFromTheInstallFolderAndNeverFromTheCurrentFolder)
{
    TempEnvironment env;
    const QString system = systemSqliteLibrary();
    ASSERT_FALSE(system.isEmpty());
    const QString install = env.root() + QStringLiteral("/Lexamore Tutor/");
    const QString here = env.root() + QStringLiteral("/cwd/");
    QDir().mkpath(install);
    QDir().mkpath(here);
    // Both links lead to the same system file, so only the path the loader reports tells which one
    // was bound.
    ASSERT_TRUE(QFile::link(system, install + QStringLiteral("libsqlite3.so.0")));
    ASSERT_TRUE(QFile::link(system, here + QStringLiteral("libsqlite3.so.0")));
    // Held here, so that saver mode ends right after its start-up.
    const platform::SingleInstanceLock running(QStringLiteral("LexamoreSSSemaphore"));
    ASSERT_EQ(running.state(), platform::SingleInstanceLock::State::Acquired);

    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(here));
    const QStringList modes[] = {{"/c"}, {"/p", "abc"}, {"/s"}};
    for (const QStringList &arguments : modes) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        writeDataPath(env, install);
        EXPECT_EQ(loadedSqlite(arguments), QStringList{install + QStringLiteral("libsqlite3.so.0")});

        // Without the registry file there is no DataPath, so the bare name is loaded. It must come
        // from an absolute path outside the current folder, even though a link waits there.
        QFile::remove(env.configHome() + QStringLiteral("/lexamore/registry.ini"));
        const QStringList bare = loadedSqlite(arguments);
        ASSERT_EQ(bare.size(), 1) << "the bare name is loaded";
        EXPECT_TRUE(bare.front().startsWith(u'/') && !bare.front().startsWith(here)) << bare.front().toStdString();
    }
    QDir::setCurrent(before);
}
