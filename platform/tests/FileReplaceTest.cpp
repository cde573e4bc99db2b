/*
 * Checks replaceFile on Linux, through the refused:: and unusual:: helpers. The first test has
 * every Rows entry arrange a target, a file behind it and a refusal: a full tmpfs or a file-size
 * limit, a read-only folder, or a link into a full disk. It then holds the refusal while
 * replaceFile runs. Afterwards the file must hold its old bytes, and both folders must list as
 * before, so no temporary file is left over. The other tests cover a write through a relative
 * link, the kept mode, ReplaceMode::CreateOnly and targets that are not writable regular files.
 */
#include "platform/FileReplace.h"

#include "tests/support/RefusedWrites.h"
#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace platform;

namespace {

// The error text every disk-full row expects in FileWriteResult::error.
const QString FullDiskReason = QStringLiteral("There is not enough space on the disk");

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // The "<missing>" marker makes a vanished file compare unequal to any expected content used
    // here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString &folder)
{
    // Hidden and system entries count, so a temporary file with a leading dot is still seen.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString listing(const QString &targetFolder, const QString &fileFolder)
{
    // Both folders are listed, since for a link the target's folder and the file's folder differ
    // and a leftover could sit in either.
    return (entries(targetFolder) + entries(fileFolder)).join(u' ');
}

QByteArray content(qsizetype size)
{
    QByteArray bytes;
    // Appends numbered ini lines until the size is reached, then cuts to the exact size. For
    // example, "[Main]\nKey=0\n" is 13 bytes, so the next line reads "Key=13".
    while (bytes.size() < size)
        bytes += "[Main]\nKey=" + QByteArray::number(bytes.size()) + '\n';
    return bytes.left(size);
}

// Where the write goes (the target, perhaps a link) and the file it reaches;
// `refuse` turns the refusal on just before the write and holds it for as
// long as it lives.
struct Arranged
{
    QString target;
    QString file;
    std::function<std::shared_ptr<void>()> refuse;
    QString reason;   // empty: any reason will do
};

using Arrange = std::function<std::optional<Arranged>(const QString &root, const QByteArray &old, qsizetype newSize)>;

std::shared_ptr<void> limitBelow(qsizetype size)
{
    // A limit of half the new size; for the 200-byte case that is 100 bytes. The old 15-byte
    // content fits under it, the new content does not.
    return std::make_shared<refused::FileSizeLimit>(rlim_t(size / 2));
}

bool put(const QString &file, const QByteArray &bytes)
{
    // Parent folders are made first; the result is true only if every byte was written.
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// A full tmpfs where the test may mount one, else a file-size limit below
// the new content.
std::optional<Arranged> onFullDisk(const QString &folder, const QString &target, const QByteArray &old, qsizetype newSize)
{
    auto disk = std::make_shared<refused::FullFileSystem>(folder);
    const QString file = folder + QStringLiteral("/config.ini");
    // The old content goes in before any refusal starts, so setting up the case cannot fail for
    // lack of space.
    if (!put(file, old))
        return std::nullopt;
    // The file-size limit is the fallback, replaced only when the tmpfs could be mounted.
    std::function<std::shared_ptr<void>()> refuse = [newSize] { return limitBelow(newSize); };
    if (disk->mounted())
        refuse = [disk] {
            disk->fill();
            return std::shared_ptr<void>(disk);
        };
    // An empty target means the write goes to the file itself.
    return Arranged{target.isEmpty() ? file : target, file, refuse, FullDiskReason};
}

struct Row
{
    const char *name;
    Arrange arrange;
};

const Row Rows[] = {
    {"full file system",
     [](const QString &root, const QByteArray &old, qsizetype newSize) {
         return onFullDisk(root + QStringLiteral("/full"), QString(), old, newSize);
     }},
    {"file-size limit below the new size",
     [](const QString &root, const QByteArray &old, qsizetype newSize) -> std::optional<Arranged> {
         const QString file = root + QStringLiteral("/limited/config.ini");
         if (!put(file, old))
             return std::nullopt;
         return Arranged{file, file, [newSize] { return limitBelow(newSize); }, FullDiskReason};
     }},
    {"read-only folder",
     [](const QString &root, const QByteArray &old, qsizetype) -> std::optional<Arranged> {
         auto folder = std::make_shared<refused::ReadOnlyFolder>(root + QStringLiteral("/sealed"));
         const QString file = folder->folder() + QStringLiteral("/config.ini");
         // Sealing can fail, for instance for root without a mount; the case is then skipped by
         // the test.
         if (!put(file, old) || !folder->seal())
             return std::nullopt;
         // Reason left empty: a read-only folder may fail with any message.
         return Arranged{file, file, [folder] { return std::shared_ptr<void>(folder); }, QString()};
     }},
    {"target that is a link to a file on a full disk",
     [](const QString &root, const QByteArray &old, qsizetype newSize) -> std::optional<Arranged> {
         const QString link = root + QStringLiteral("/links/config.ini");
         QDir().mkpath(QFileInfo(link).path());
         auto arranged = onFullDisk(root + QStringLiteral("/linked"), link, old, newSize);
         // The link in "links" points at the file in "linked", so the target and the file sit in
         // different folders.
         if (!arranged || !QFile::link(arranged->file, link))
             return std::nullopt;
         return arranged;
     }},
};

class FileReplaceTest : public ::testing::Test
{
protected:
    TempEnvironment env;
};

} // namespace

TEST_F(FileReplaceTest, ARefusedWriteLeavesTheTargetByteForByteAndNoTemporaryFile)
{
    // Small stays inside one stream buffer, where only a final flush would
    // see the failure; large spans many writes.
    for (const qsizetype size : {qsizetype(200), qsizetype(300 * 1024)}) {
        for (const Row &row : Rows) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(size) + " bytes");
            // Each size and row gets its own root, such as "/200-0", so no case sees another's
            // leftovers.
            const QString root = env.root() + QStringLiteral("/%1-%2").arg(size).arg(&row - Rows);
            const QByteArray old = "[Main]\nKey=old\n";
            const QByteArray next = content(size);
            const std::optional<Arranged> arranged = row.arrange(root, old, next.size());
            // A read-only folder needs a mount where the test runs as root
            // (modes do not stop root); without one that row is left out.
            if (!arranged) {
                if (std::string(row.name) != "read-only folder")
                    ADD_FAILURE() << "could not arrange the case";
                continue;
            }
            const QString targetFolder = QFileInfo(arranged->target).path();
            const QString fileFolder = QFileInfo(arranged->file).path();
            const QString linkedTo = QFileInfo(arranged->target).symLinkTarget();
            FileWriteResult result;
            QString before;
            QString after;
            {
                // The refusal lives only for this block. Both listings and the write happen while
                // it holds, and it is released before the file's bytes are read.
                const std::shared_ptr<void> refusal = arranged->refuse();
                before = listing(targetFolder, fileFolder);
                result = replaceFile(arranged->target, next);
                after = listing(targetFolder, fileFolder);
            }
            EXPECT_FALSE(result.ok());
            // Tells a refusal by the file system apart from other failures; the system error is
            // printed if this fails.
            EXPECT_TRUE(result.refusedByFileSystem()) << result.systemError;
            EXPECT_FALSE(result.error.isEmpty());
            if (!arranged->reason.isEmpty()) {
                EXPECT_EQ(result.error, arranged->reason);
            }
            EXPECT_EQ(fileBytes(arranged->file), old);
            EXPECT_EQ(after.toStdString(), before.toStdString()) << "no temporary file left";
            // A write through a link must leave the link pointing where it did.
            EXPECT_EQ(QFileInfo(arranged->target).symLinkTarget(), linkedTo);
        }
    }
}

TEST_F(FileReplaceTest, AWriteReplacesTheFileALinkNamesAndKeepsTheLinkAndTheMode)
{
    const QString file = env.writeFile(QStringLiteral("real/config.ini"), "old");
    // A mode other than the usual default, so a replace that made a new file with default bits
    // would show.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const QString link = env.root() + QStringLiteral("/config.ini");
    // The link's target is relative and resolves from the link's own folder to
    // env.root()/real/config.ini.
    ASSERT_TRUE(QFile::link(QStringLiteral("real/config.ini"), link));

    ASSERT_TRUE(replaceFile(link, "new").ok());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(file), "new");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Only config.ini remains in the real folder, so no temporary file is left beside it.
    EXPECT_EQ(entries(env.root() + QStringLiteral("/real")).join(u' ').toStdString(), "config.ini");

    // A missing file is created; a new-only copy never replaces what stands there.
    const QString fresh = env.root() + QStringLiteral("/fresh.ini");
    ASSERT_TRUE(replaceFile(fresh, "made").ok());
    EXPECT_EQ(fileBytes(fresh), "made");
    // CreateOnly fails on an existing file and does not report it as a file-system refusal.
    const FileWriteResult again = replaceFile(fresh, "other", ReplaceMode::CreateOnly);
    EXPECT_FALSE(again.ok());
    EXPECT_FALSE(again.refusedByFileSystem());
    EXPECT_EQ(fileBytes(fresh), "made");
    const QString dangling = env.root() + QStringLiteral("/dangling.ini");
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), dangling));
    // Even a dangling link counts as something standing there, and its target "nowhere" is not
    // created.
    EXPECT_FALSE(replaceFile(dangling, "x", ReplaceMode::CreateOnly).ok());
    EXPECT_FALSE(QFile::exists(env.root() + QStringLiteral("/nowhere")));
}

TEST_F(FileReplaceTest, WhatIsNoWritableRegularFileIsRefusedAndLeft)
{
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        const QString name = env.root() + QStringLiteral("/%1.ini").arg(int(row.kind));
        ASSERT_TRUE(unusual::make(name, row.kind));
        // Each unusual kind must be refused with an error ending in "not a regular file", and must
        // still not be a regular file afterwards.
        const FileWriteResult result = replaceFile(name, "x");
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.endsWith(QLatin1String("not a regular file"))) << result.error.toStdString();
        EXPECT_FALSE(QFileInfo(name).isFile());
    }
    // The owner's read-only mark holds also for root, who could rename over it.
    const QString readOnly = env.writeFile(QStringLiteral("ro.ini"), "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    // The 0444 file is refused and keeps its bytes even when the test runs as root.
    EXPECT_FALSE(replaceFile(readOnly, "new").ok());
    EXPECT_EQ(fileBytes(readOnly), "kept");
}
