/*
 * Checks how the store handles files in unusual states. These are a hot rollback journal left by
 * an interrupted save, and paths that are not regular files. They also include Data columns
 * holding storage types the writer never uses, and a file holding more active rows than its
 * description counts. writeOld lays down a fresh two-pair vocabulary through the normal writer.
 * rowsThrough reads Data back the way a reader hands it on, decoding each comma text line after
 * the header.
 */
#include "store/vocabulary/tests/StoreFixture.h"

#include "store/vocabulary/CommaText.h"
#include "store/vocabulary/TLiteDB.h"
#include "store/vocabulary/TSQLite.h"
#include "store/vocabulary/VocabularyFile.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace store;

namespace {

class UnusualFilesTest : public StoreFixture
{
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        file = path("voc.lxdb");
    }

    void writeOld()
    {
        // The old file is removed first so the writer starts from no file.
        QFile::remove(file);
        VocabularyContent old;
        old.pairs = {{"old", "alt", true}, {"two", "zwei", false}};
        ASSERT_TRUE(writeVocabularyFile(file, old));
    }

    QString file;
};

// These are the two pairs writeOld stores, with Active read back as the text 1 or 0.
const raw::Rows OldRows{{"old", "alt", "1"}, {"two", "zwei", "0"}};

// The rows of table Data as a reader of the store hands them on.
raw::Rows rowsThrough(TSQLite &db)
{
    QByteArrayList lines;
    // RunQueryBytes answers true on failure. A failure and a result with no lines both give an
    // empty result. Decoding starts at index 1 to skip the header.
    if (db.RunQueryBytes("SELECT Text1, Text2, Active FROM Data ORDER BY rowid", &lines) || lines.isEmpty())
        return {};
    raw::Rows rows;
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.append(DecodeCommaText(lines.at(i)));
    return rows;
}

} // namespace

TEST_F(UnusualFilesTest, AHotJournalIsRolledBackByEveryReaderThatOpensTheFile)
{
    // The file is rewritten for each mode, and both read-only and read-write opens must roll the
    // journal back.
    for (const auto mode : {TSQLite::OpenMode::ReadOnly, TSQLite::OpenMode::ReadWrite}) {
        SCOPED_TRACE(int(mode));
        writeOld();
        // A program that died in the middle of its save.
        ASSERT_EQ(QProcess::execute(QStringLiteral(HOT_JOURNAL_WRITER), {file}), 0);
        ASSERT_GT(QFileInfo(file + QStringLiteral("-journal")).size(), 0);

        TSQLite db(file, mode);
        ASSERT_TRUE(db.IsOpen);
        // The old rows are read and the journal is gone, even after a read-only open.
        EXPECT_EQ(rowsThrough(db), OldRows) << db.ErrorMessage.constData();
        EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));
    }
    // A separate connection finds the file sound after both rounds.
    EXPECT_EQ(raw::integrityCheck(file), "ok");
}

TEST_F(UnusualFilesTest, OnlyRegularFilesAreOpenedAndNothingElseIsWaitedFor)
{
    writeOld();
    const QString fifo = path("fifo.lxdb");
    // A plain open of a fifo blocks until a writer appears, which the one-second check below would
    // catch.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = path("folder.lxdb");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString device = path("device.lxdb");
    // pathKind follows links: this one ends at a device, while the link made below ends at the
    // vocabulary file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), device));
    const QString socketPath = path("socket.lxdb");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // sun_path must also hold a terminating zero, which the zeroed address supplies.
    ASSERT_LT(size_t(socketName.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketName.constData(), size_t(socketName.size()));
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    const QString link = path("link.lxdb");
    ASSERT_TRUE(QFile::link(file, link));

    EXPECT_EQ(platform::pathKind(link), platform::PathKind::RegularFile);
    EXPECT_EQ(platform::pathKind(path("missing.lxdb")), platform::PathKind::Missing);
    VocabularyContent content;
    content.pairs = {{"new", "neu", true}};
    // For each kind, both open modes refuse the path and the save stops at its Begin step. All of
    // this must finish within one second.
    for (const QString &name : {fifo, folder, device, socketPath}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(platform::pathKind(name), platform::PathKind::Other);
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(TSQLite(name, TSQLite::OpenMode::ReadOnly).IsOpen);
        EXPECT_FALSE(TSQLite(name).IsOpen);
        EXPECT_EQ(saveVocabularyFile(name, content).failedStep, VocabularySaveReport::Step::Begin);
        EXPECT_LT(timer.elapsed(), 1000);
    }
    // The fifo is still not a regular file, so the save did not replace it.
    EXPECT_EQ(QFileInfo(fifo).isFile(), false);
    // A link to a regular file is followed and read normally.
    TSQLite linked(link, TSQLite::OpenMode::ReadOnly);
    EXPECT_EQ(rowsThrough(linked), OldRows);
    ::close(socket);
}

TEST_F(UnusualFilesTest, LearnedMarkFindsEveryRowAsTheReaderShowsItWhateverItsStorageType)
{
    writeOld();
    // Untyped columns, as another tool may make them.
    raw::exec(file, "DROP TABLE Data; CREATE TABLE Data (Text1, Text2, Active);"
                    "INSERT INTO Data VALUES (12345, 678, 1), (x'626c6f62', x'6b6c6563', 1),"
                    " (CAST(x'6e756c00746169' AS TEXT), 'x', 1), (1.5, 'it''s', 1), ('it''s', 'c''est', 1),"
                    " ('same', 'pair', 1), ('same', 'pair', 0)");
    TSQLite db(file);
    QByteArrayList lines;
    // Seven lines come back: the header and six active rows.
    ASSERT_FALSE(db.RunQueryBytes("SElECT Text1,Text2 FROM DATA where Active=1", &lines));
    ASSERT_EQ(lines.size(), 7);
    // The last pair is stored twice, once inactive, and its mark matches both rows, giving 2
    // changes.
    const int changes[] = {1, 1, 1, 1, 1, 2};
    for (qsizetype i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines.at(i).toStdString());
        const QByteArrayList shown = DecodeCommaText(lines.at(i));
        // Each mark is built from the values as the reader shows them.
        EXPECT_FALSE(db.RunQuery(LearnedMarkStatement(shown.value(0), shown.value(1))));
        EXPECT_EQ(db.ChangeCount, changes[i - 1]);
    }
    // Afterwards no row is active.
    EXPECT_EQ(raw::query(file, "SELECT count(*) FROM Data WHERE Active<>0"), (raw::Rows{{"0"}}));
    // A pair no row shows changes nothing.
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement("nul", "y")));
    EXPECT_EQ(db.ChangeCount, 0);
}

TEST_F(UnusualFilesTest, OneEmptySideRuleForNullEmptyTextAndZeroLengthBlob)
{
    writeOld();
    // The first six rows have a side that is NULL, empty text, a zero-length blob or a text cast
    // from bytes. Two rows have two non-empty sides, and the last row is all NULL and inactive.
    raw::exec(file, "DROP TABLE Data; CREATE TABLE Data (Text1, Text2, Active);"
                    "INSERT INTO Data VALUES (NULL, 'a', 1), ('', 'a', 1), (x'', 'a', 1), ('a', NULL, 1),"
                    " ('a', x'', 1), (CAST(x'00' AS TEXT), 'a', 1), ('a', 'b', 1), (x'61', 0, 1), (NULL, NULL, 0)");
    TSQLite db(file);
    EXPECT_FALSE(db.RunQuery(EmptySidesLearnedStatement()));
    // Exactly the first six rows change. The inactive all-NULL row is not counted.
    EXPECT_EQ(db.ChangeCount, 6);
    EXPECT_EQ(raw::query(file, "SELECT Active FROM Data ORDER BY rowid"),
              (raw::Rows{{"0"}, {"0"}, {"0"}, {"0"}, {"0"}, {"0"}, {"1"}, {"1"}, {"0"}}));
    // Both marks agree: an empty side shown is matched by an empty text (a side
    // of NULs alone shows empty too, but is never shown to be marked by its text).
    raw::exec(file, "UPDATE Data SET Active=1");
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement("", "a")));
    // With Text2 'a', the NULL, empty-text and zero-length-blob first sides match. The row with
    // the cast text does not.
    EXPECT_EQ(db.ChangeCount, 3);
    // A side holding NULs is read whole, and marked as read.
    raw::exec(file, "INSERT INTO Data VALUES (CAST(x'61006200' AS TEXT), CAST(x'0063' AS BLOB), 1)");
    QByteArrayList lines;
    ASSERT_FALSE(db.RunQueryBytes("SELECT Text1, Text2 FROM Data WHERE rowid=(SELECT max(rowid) FROM Data)", &lines));
    const QByteArrayList read = DecodeCommaText(lines.value(1));
    EXPECT_EQ(read, (QByteArrayList{QByteArray("a\0b\0", 4), QByteArray("\0c", 2)}));
    // ShownBytes drops the NULs, giving the text the reader displays.
    EXPECT_EQ(ShownBytes(read.value(0)), "ab");
    EXPECT_FALSE(db.RunQuery(LearnedMarkStatement(read.value(0), read.value(1))));
    // A mark built from the whole bytes matches the one new row.
    EXPECT_EQ(db.ChangeCount, 1);
}

TEST_F(UnusualFilesTest, ShowCountIsTheFilesOwnCount)
{
    writeOld();
    raw::exec(file, "INSERT INTO Data VALUES ('three', 'drei', 1)");
    TSQLite db(file);
    EXPECT_FALSE(db.RunQuery(ShowCountStatement()));
    // writeOld stores one active pair and the insert adds another. ShowCountStatement stores the
    // count of 2 taken from Data itself.
    EXPECT_EQ(readDescriptionValue(db, "showcount"), QStringLiteral("2"));
}
