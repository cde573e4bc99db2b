/*
 * Checks that SingleInstanceLock lets only one holder own a name at a time. A helper process takes
 * the lock and prints its outcome on one line, then locks made here must report AlreadyRunning
 * until that helper is killed. Each test first builds a TempEnvironment, whose runtime folder the
 * lock file path is expected to use, together with the name and the user id.
 */
#include "platform/SingleInstance.h"

#include "tests/support/TempEnvironment.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <unistd.h>

using platform::SingleInstanceLock;

namespace {

const QString Name = QStringLiteral("LexamoreSSSemaphore");

// Starts the helper that takes the lock and holds it until it is killed.
bool startHolder(QProcess &holder, QByteArray *said)
{
    holder.start(QStringLiteral(LOCK_HOLDER), {Name});
    // A false return covers a helper that fails to start or prints nothing within ten seconds for
    // each wait; the callers then stop the test with ASSERT.
    if (!holder.waitForStarted(10000) || !holder.waitForReadyRead(10000))
        return false;
    *said = holder.readLine().trimmed();
    return true;
}

TEST(SingleInstanceTest, SecondProcessIsRefusedUntilTheFirstDies)
{
    TempEnvironment env;
    QByteArray said;
    QProcess first;
    ASSERT_TRUE(startHolder(first, &said));
    ASSERT_EQ(said, "acquired");

    {
        // Scoped so this refused lock is destroyed before the helper is killed.
        const SingleInstanceLock second(Name);
        EXPECT_EQ(second.state(), SingleInstanceLock::State::AlreadyRunning);
        EXPECT_TRUE(second.alreadyRunning());
        EXPECT_EQ(second.lockFilePath(),
                  QStringLiteral("%1/%2-%3.lock").arg(env.runtimeDir(), Name).arg(::getuid()));
    }

    // A crash (SIGKILL, no clean-up at all) frees the lock.
    first.kill();
    // Waiting for the exit makes sure the helper is gone before the next lock is tried.
    ASSERT_TRUE(first.waitForFinished(10000));
    const SingleInstanceLock next(Name);
    EXPECT_EQ(next.state(), SingleInstanceLock::State::Acquired);
}

TEST(SingleInstanceTest, ReleasedWhenTheObjectGoes)
{
    TempEnvironment env;
    {
        const SingleInstanceLock lock(Name);
        ASSERT_EQ(lock.state(), SingleInstanceLock::State::Acquired);
        // A second object in the same process is refused as well while the first lives.
        EXPECT_TRUE(SingleInstanceLock(Name).alreadyRunning());
    }
    EXPECT_EQ(SingleInstanceLock(Name).state(), SingleInstanceLock::State::Acquired);
}

TEST(SingleInstanceTest, NoRuntimeFolderMeansTmp)
{
    TempEnvironment env;
    // An empty value, not an unset one, must count as no runtime folder.
    qputenv("XDG_RUNTIME_DIR", "");
    // The pid keeps this lock file apart from other runs; it lies in /tmp, outside the temporary
    // environment, so the test unlinks it itself.
    const SingleInstanceLock lock(QStringLiteral("LexamoreLockTest-%1").arg(::getpid()));
    EXPECT_TRUE(lock.lockFilePath().startsWith(QStringLiteral("/tmp/")));
    EXPECT_EQ(lock.state(), SingleInstanceLock::State::Acquired);
    ::unlink(QFile::encodeName(lock.lockFilePath()).constData());
}

} // namespace
