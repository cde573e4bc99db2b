/*
 * Checks that a rewrite killed at any moment leaves the vocabulary file whole, with either its old
 * or its new content. A helper program writes the old file with one seed; one full rewrite with
 * another seed gives the new content and the rewrite's duration. Then the old file is restored for
 * each kill, the rewrite is started again and killed at a fraction of that duration, and the
 * result must pass the integrity check and match one of the two digests.
 */
#include "store/vocabulary/tests/HelperProcess.h"
#include "store/vocabulary/tests/StoreFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

// The number of pairs each run of the helper writes, passed as its third argument.
constexpr int Pairs = 100000;

using CrashSafety = StoreFixture;

// Everything a reader could see of a vocabulary, in file order.
QByteArray contentDigest(const QString &file)
{
    // Both tables are read in rowid order, so two files give the same digest only with the same
    // rows in the same order.
    return raw::digest(file, "SELECT Text1, Text2, Active FROM Data ORDER BY rowid")
           + raw::digest(file, "SELECT Name, Value FROM Desc ORDER BY rowid");
}

void restore(const QString &from, const QString &to)
{
    // A journal left by a killed writer is removed as well, so that it cannot be rolled back into
    // the fresh copy when the file is next opened.
    QFile::remove(to);
    QFile::remove(to + QStringLiteral("-journal"));
    ASSERT_TRUE(QFile::copy(from, to));
}

bool write(HelperProcess &writer, const QString &file, int seed)
{
    // Returns once the helper prints "writing"; the helper is then left running until it finishes
    // or is killed.
    return writer.startAndWaitFor(QStringLiteral(CRASH_WRITER), {file, QString::number(seed), QString::number(Pairs)},
                                  "writing");
}

} // namespace

TEST_F(CrashSafety, KilledRewriteLeavesEitherTheOldOrTheNewContent)
{
    const QString oldFile = path("old.lxdb");
    const QString newFile = path("new.lxdb");
    const QString file = path("voc.lxdb");

    {
        HelperProcess writer;
        ASSERT_TRUE(write(writer, oldFile, 1));
        ASSERT_TRUE(writer.process.waitForFinished(60000));
        ASSERT_EQ(writer.process.exitCode(), 0);
    }
    // One whole rewrite gives the new content and how long a rewrite takes,
    // to spread the kills over it.
    restore(oldFile, file);
    qint64 rewriteMs = 0;
    {
        HelperProcess writer;
        ASSERT_TRUE(write(writer, file, 2));
        QElapsedTimer timer;
        timer.start();
        while (!writer.process.canReadLine())
            ASSERT_TRUE(writer.process.waitForReadyRead(60000));
        // The time runs from the "writing" line to the next line; at least 10 ms, so that the
        // fractions below do not all become zero.
        rewriteMs = qMax<qint64>(timer.elapsed(), 10);
        ASSERT_EQ(writer.process.readLine().trimmed(), "done");
        ASSERT_TRUE(writer.process.waitForFinished(60000));
        ASSERT_EQ(writer.process.exitCode(), 0);
        ASSERT_TRUE(QFile::copy(file, newFile));
    }
    const QByteArray oldDigest = contentDigest(oldFile);
    const QByteArray newDigest = contentDigest(newFile);
    // The two seeds must give different content, or the test could not tell which one a killed
    // rewrite left.
    ASSERT_NE(oldDigest, newDigest);

    // Kills from the start to past the end, denser near the commit.
    const double fractions[] = {0.0, 0.3, 0.55, 0.75, 0.88, 0.95, 1.0, 1.05, 1.2};
    int oldSeen = 0;
    int newSeen = 0;
    for (const double fraction : fractions) {
        SCOPED_TRACE(fraction);
        restore(oldFile, file);
        HelperProcess writer;
        ASSERT_TRUE(write(writer, file, 2));
        // A fraction of 1.2 of 100 ms sleeps 120 ms; fractions past 1.0 kill near or after the end
        // of the measured rewrite.
        QThread::msleep(static_cast<unsigned long>(fraction * double(rewriteMs)));
        writer.process.kill();
        ASSERT_TRUE(writer.process.waitForFinished(10000));

        // The integrity check comes first, apart from the digest, so that a damaged file is
        // reported as such.
        EXPECT_EQ(raw::integrityCheck(file), "ok");
        const QByteArray digest = contentDigest(file);
        EXPECT_TRUE(digest == oldDigest || digest == newDigest);
        oldSeen += digest == oldDigest;
        newSeen += digest == newDigest;
    }
    // At least one kill must find the old content, which shows that the kills did interrupt
    // rewrites; the count of new results is only recorded, since whether a late kill lands before
    // or after the commit depends on timing.
    EXPECT_GT(oldSeen, 0);
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
}
