/*
 * Tests the file-level checks of import and export. Every kind of non-file path that unusual::make
 * can create is refused by both readImportFile and writeExport, quickly and with a "not a regular
 * file" reason, and the path is left as it was. A sparse file one byte over ImportSizeLimit is
 * refused before any reading, with a message naming the size bound. A normal one-pair export reads
 * back as its single decoded line.
 */
#include "builder/textio/ExportText.h"
#include "builder/textio/ImportFile.h"

#include "tests/support/UnusualFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace builder;

namespace {

GridRows onePair()
{
    GridRows rows;
    rows.append(Mark::Yes, QStringLiteral("cat"), QStringLiteral("Katze"));
    return rows;
}

} // namespace

TEST(TextFiles, AnImportOrAnExportOfAnythingButAFileIsRefusedAtOnceWithItsReason)
{
    QTemporaryDir dir;
    // The path name is the kind's number, so every case gets its own path in the one temporary
    // folder.
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        const QString path = dir.filePath(QStringLiteral("%1.txt").arg(int(row.kind)));
        ASSERT_TRUE(unusual::make(path, row.kind));
        // The two-second bound below checks that each refusal comes without waiting on the path.
        QElapsedTimer timer;
        timer.start();
        QString message;
        EXPECT_FALSE(readImportFile(path, &message));
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot open file \"%1\". Is a").arg(path)))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("not a regular file"))) << message.toStdString();
        QString error;
        EXPECT_FALSE(writeExport(path, onePair(), &error));
        EXPECT_TRUE(error.endsWith(QStringLiteral("not a regular file"))) << error.toStdString();
        EXPECT_LT(timer.elapsed(), 2000);
        // The failed export has not replaced the odd path with a file.
        EXPECT_FALSE(QFileInfo(path).isFile());
    }
}

TEST(TextFiles, AnImportLargerThanItsBoundIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath(QStringLiteral("huge.txt"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(ImportSizeLimit + 1));   // sparse: no time, no disk
    file.close();
    QElapsedTimer timer;
    timer.start();
    QString message;
    EXPECT_FALSE(readImportFile(huge, &message));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(message,
              QStringLiteral("Cannot open file \"%1\". It is larger than 256 MiB, more than any word list").arg(huge));

    const QString exported = dir.filePath(QStringLiteral("pairs.txt"));
    QString error;
    ASSERT_TRUE(writeExport(exported, onePair(), &error)) << error.toStdString();
    // readImportFile returns the decoded text: the UTF-16 LE export comes back as one plain line
    // ending in CR LF.
    EXPECT_EQ(readImportFile(exported, &message), QStringLiteral("cat === Katze\r\n"));
}
