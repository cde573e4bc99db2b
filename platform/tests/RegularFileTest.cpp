/*
 * Checks the helpers that accept only regular files: pathKind, notRegularReason, both forms of
 * openRegularFile, and readRegularFile. For every node kind in unusual::Cases, each open mode and
 * a whole read must be refused quickly with a reason, and the node must be left as it was. A
 * regular file, or a symbolic link to one, is read and written through the target. The descriptor
 * handed back is blocking and close-on-exec, and a whole read refuses a file above its byte bound
 * without reading it.
 */
#include "platform/RegularFile.h"

#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

using namespace platform;

namespace {

// Every refusal below comes at once; a blocked open would end the test here.
constexpr qint64 AtOnceMs = 2000;

class RegularFileTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return env.root() + u'/' + name; }

    TempEnvironment env;
};

} // namespace

TEST_F(RegularFileTest, AnythingButARegularFileIsRefusedAtOnceForReadingAndWriting)
{
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        // Named after the kind's number, so each row makes a fresh node.
        const QString name = path(QStringLiteral("%1.txt").arg(int(row.kind)));
        ASSERT_TRUE(unusual::make(name, row.kind));
        QElapsedTimer timer;
        // One timer covers every refusal of the row, including the whole read.
        timer.start();
        EXPECT_EQ(pathKind(name), PathKind::Other);
        EXPECT_FALSE(notRegularReason(name).isEmpty());
        // Includes O_CREAT|O_TRUNC: the refusal must come before anything could truncate or
        // replace the node, as the last check of the row confirms.
        for (const int flags : {O_RDONLY, O_WRONLY | O_CREAT | O_TRUNC, O_RDWR}) {
            QString error;
            EXPECT_EQ(openRegularFile(name, flags, &error), -1) << flags;
            EXPECT_TRUE(error.endsWith(QLatin1String("not a regular file"))) << error.toStdString();
        }
        for (const QIODevice::OpenMode mode : {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::WriteOnly | QIODevice::Truncate}) {
            QFile file(name);
            QString error;
            EXPECT_FALSE(openRegularFile(file, mode, &error));
            EXPECT_FALSE(file.isOpen());
            EXPECT_FALSE(error.isEmpty());
        }
        const WholeFile read = readRegularFile(name);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_LT(timer.elapsed(), AtOnceMs);
        EXPECT_FALSE(QFileInfo(name).isFile()) << "left as it was";
    }
}

TEST_F(RegularFileTest, ARegularFileOrALinkToOneIsReadAndWrittenThroughTheCheckedDescriptor)
{
    const QString file = env.writeFile(QStringLiteral("a.txt"), "old content");
    const QString link = path(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(pathKind(link), PathKind::RegularFile);
    // A missing path is Missing, not Other, and has no not-regular reason. Reading it fails
    // without counting as too large.
    EXPECT_EQ(pathKind(path(QStringLiteral("missing.txt"))), PathKind::Missing);
    EXPECT_TRUE(notRegularReason(file).isEmpty());
    EXPECT_TRUE(notRegularReason(path(QStringLiteral("missing.txt"))).isEmpty());

    EXPECT_EQ(readRegularFile(link).bytes, QByteArray("old content"));
    const WholeFile missing = readRegularFile(path(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.ok());
    EXPECT_FALSE(missing.tooLarge);

    QFile writer(link);
    // Writing through the link changes the target file.
    ASSERT_TRUE(openRegularFile(writer, QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(writer.write("new"), 3);
    writer.close();
    EXPECT_EQ(readRegularFile(file).bytes, QByteArray("new"));

    // Blocking again once checked: a read waits for its bytes as any read does.
    const int fd = openRegularFile(file, O_RDONLY);
    ASSERT_GE(fd, 0);
    // Checked with fcntl directly: O_NONBLOCK cleared, and FD_CLOEXEC set so that started programs
    // do not inherit it.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);

    QFile created(path(QStringLiteral("new.txt")));
    // A write open creates a missing file as a regular one.
    ASSERT_TRUE(openRegularFile(created, QIODevice::WriteOnly));
    created.close();
    EXPECT_EQ(pathKind(path(QStringLiteral("new.txt"))), PathKind::RegularFile);
}

TEST_F(RegularFileTest, AWholeReadRefusesAFileLargerThanItsBoundBeforeReadingIt)
{
    const QString exact = env.writeFile(QStringLiteral("ten.txt"), "0123456789");
    // The bound is inclusive: a 10-byte file reads with bound 10, while bound 9 marks it tooLarge
    // and hands back no bytes.
    EXPECT_EQ(readRegularFile(exact, 10).bytes, QByteArray("0123456789"));
    const WholeFile over = readRegularFile(exact, 9);
    EXPECT_TRUE(over.tooLarge);
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.bytes.isEmpty());

    // A sparse file far beyond the bound takes no time and no memory.
    const QString huge = path(QStringLiteral("huge.txt"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8 GiB through resize, which writes no data, so the refusal must come from the size alone.
    ASSERT_TRUE(file.resize(qint64(8) << 30));
    file.close();
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(readRegularFile(huge, qint64(1) << 20).tooLarge);
    EXPECT_LT(timer.elapsed(), AtOnceMs);
}
