/*
 * Checks platform::IniFile on hand-edited settings files. Reads find sections and keys without
 * regard to case, and only the first section of a name counts. Strings are trimmed and lose one
 * pair of matching quotes, and integers are read in a profile form and a stricter integer form.
 * Writes change just the affected line, keep line ends, byte order mark and mode, and refuse what
 * would break the file's structure. IniChanges applies several changes in one rewrite. Writers
 * take turns through a ".<name>.lock" file beside the settings file, and KeptIniChanges keeps
 * changes a held lock blocked and writes them later.
 */
#include "platform/IniFile.h"
#include "platform/LockWait.h"

#include "tests/support/TempEnvironment.h"
#include "tests/support/UnusualFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

using platform::IniFile;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Comments, odd spacing, keys no program knows and a second section of the
// same name: what a hand-edited settings file looks like.
const QByteArray SampleIni =
    "; written by hand\n"
    "[Main]\n"
    "Name=Value\n"
    "Empty=\n"
    "  Spaced Key   =   spaced value   \n"
    "Path=/home/u/Voc/a=b;c\n"
    "Number=42\n"
    "Negative=-17\n"
    "Plus=+5\n"
    "Padded=  7  \n"
    "Trailing=12abc\n"
    "Hex=0x1F\n"
    "Dollar=$ff\n"
    "NegativeHex=-$10\n"
    "AllBits=$FFFFFFFF\n"
    "HexAlone=0x\n"
    "DoublePrefix=$0x10\n"
    "SpaceAfterSign=- 5\n"
    "Text=abc\n"
    "Wraps=4294967297\n"
    "TooBig=99999999999\n"
    "# hash comment=1\n"
    "Unknown Key = kept\n"
    "\n"
    "[Other]\n"
    "name=other section\n"
    "[main]\n"
    "Name=only the first section of a name counts\n";

class IniFileTest : public ::testing::Test
{
protected:
    QString writeSample(const QByteArray &content = SampleIni)
    {
        // Writes into an "ini" subfolder of the temporary root and returns the path.
        return env.writeFile(QStringLiteral("ini/sample.ini"), content);
    }

    TempEnvironment env;
};

TEST_F(IniFileTest, ReadsStringsWithDefaults)
{
    const IniFile ini(writeSample());
    struct Row { const char *name, *section, *key, *expected; };
    const Row rows[] = {
        {"plain value", "Main", "Name", "Value"},
        {"names without regard to case", "MAIN", "nAmE", "Value"},
        {"present but empty is empty, not the default", "Main", "Empty", ""},
        {"blanks around key and value", "main", "spaced key", "spaced value"},
        {"value read whole, = and ; inside", "Main", "Path", "/home/u/Voc/a=b;c"},
        {"missing key", "Main", "Missing", "<default>"},
        {"missing section", "Nowhere", "Name", "<default>"},
        {"other section", "other", "NAME", "other section"},
        {"comment is no key", "Main", "# hash comment", "<default>"},
        {"unknown key", "Main", "unknown key", "kept"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The default is returned only for a missing section or key; a key present with no value
        // reads as "".
        EXPECT_EQ(ini.readString(row.section, row.key, QStringLiteral("<default>")),
                  QString::fromUtf8(row.expected));
    }
}

TEST_F(IniFileTest, OnePairOfEnclosingQuotesIsDropped)
{
    // Quotes come off only after the outer blanks are trimmed, and only as one matching pair:
    // "Twice" loses just its outer pair, while "Mixed" and "Unmatched" keep theirs.
    const IniFile ini(writeSample("[main]\n"
                                  "Double=\"/home/me/My Pictures/\"\n"
                                  "Single=  'Times New Roman'  \n"
                                  "Padded=\"  blanks kept  \"\n"
                                  "Empty=\"\"\n"
                                  "Inner=\"say \"hi\" now\"\n"
                                  "Twice=\"\"twice\"\"\n"
                                  "Unmatched=\"open\n"
                                  "Mixed=\"mixed'\n"
                                  "Alone=\"\n"
                                  "InnerOnly=a \"b\" c\n"
                                  "Number=\"0x10\"\n"));
    struct Row { const char *key, *expected; };
    const Row rows[] = {
        {"Double", "/home/me/My Pictures/"},
        {"Single", "Times New Roman"},
        {"Padded", "  blanks kept  "},
        {"Empty", ""},
        {"Inner", "say \"hi\" now"},
        {"Twice", "\"twice\""},
        {"Unmatched", "\"open"},
        {"Mixed", "\"mixed'"},
        {"Alone", "\""},
        {"InnerOnly", "a \"b\" c"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(ini.readString(QStringLiteral("main"), row.key, QStringLiteral("<default>")),
                  QString::fromUtf8(row.expected));
    }
    // The quotes are dropped before the integer parse, so "0x10" reads as 16.
    EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("Number"), 0), 16);
    // The stored form is still there for files that are not profiles.
    EXPECT_EQ(ini.readStoredString(QStringLiteral("main"), QStringLiteral("Double"), QString()),
              QStringLiteral("\"/home/me/My Pictures/\""));
}

TEST_F(IniFileTest, ReadsIntegersInBothForms)
{
    const IniFile ini(writeSample());
    constexpr int Default = -999;
    // profile: GetPrivateProfileInt; integer: the INI class's ReadInteger.
    struct Row { const char *key; int profile; int integer; };
    // The profile form reads leading decimal digits and keeps the low 32 bits, so 4294967297 gives
    // 1 and "12abc" gives 12. The integer form needs the whole text to be a number, accepts 0x or
    // $ for hex, and gives the default when out of range. $FFFFFFFF gives -1, with all 32 bits
    // set. Both forms give the default for an empty value.
    const Row rows[] = {
        {"Number", 42, 42},
        {"Negative", -17, -17},
        {"Plus", 5, 5},
        {"Padded", 7, 7},
        {"Trailing", 12, Default},
        {"Hex", 0, 31},
        {"Dollar", 0, 255},
        {"NegativeHex", 0, -16},
        {"AllBits", 0, -1},
        {"HexAlone", 0, Default},
        {"DoublePrefix", 0, Default},
        {"SpaceAfterSign", 0, Default},
        {"Text", 0, Default},
        {"Wraps", 1, Default},
        {"TooBig", int(99999999999LL & 0xFFFFFFFF), Default},
        {"Empty", Default, Default},
        {"Missing", Default, Default},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(ini.readProfileInt(QStringLiteral("main"), row.key, Default), row.profile);
        EXPECT_EQ(ini.readInteger(QStringLiteral("main"), row.key, Default), row.integer);
    }
}

TEST_F(IniFileTest, WriteChangesOneLineAndKeepsTheRest)
{
    struct Row { const char *name; QByteArray before; const char *section, *key, *value; QByteArray after; };
    // A new key goes after the section's last non-blank line. Writing to a file without a final
    // line break adds one, and a new section is appended after a blank line.
    const Row rows[] = {
        {"existing key, other case: the file's spelling stays",
         "; c\n[Main]\n  Odd  =  spacing  \nKey=old\nunknown=1\n\n[Other]\nKey=x\n",
         "MAIN", "key", "new",
         "; c\n[Main]\n  Odd  =  spacing  \nKey=new\nunknown=1\n\n[Other]\nKey=x\n"},
        {"new key after the section's last line, before the blank line",
         "[Main]\na=1\n; note\n\n[Other]\nb=2\n",
         "main", "New", "v",
         "[Main]\na=1\n; note\nNew=v\n\n[Other]\nb=2\n"},
        {"new key into the last section, no final line break",
         "[Main]\na=1",
         "Main", "b", "2",
         "[Main]\na=1\nb=2\n"},
        {"new section at the end, after a blank line",
         "[Main]\na=1\n",
         "Scheme 1", "Alfa", "200",
         "[Main]\na=1\n\n[Scheme 1]\nAlfa=200\n"},
        {"CRLF file keeps its line ends",
         "[Main]\r\na=1\r\n[Other]\r\nb=2\r\n",
         "Main", "c", "3",
         "[Main]\r\na=1\r\nc=3\r\n[Other]\r\nb=2\r\n"},
        {"bytes that are not UTF-8 survive in other lines",
         "[Main]\nold=caf\xe9\nk=1\n",
         "Main", "k", "2",
         "[Main]\nold=caf\xe9\nk=2\n"},
        {"byte order mark kept",
         "\xEF\xBB\xBF[Main]\nk=1\n",
         "main", "k", "2",
         "\xEF\xBB\xBF[Main]\nk=2\n"},
        {"missing file is created",
         QByteArray(),
         "main", "ActiveBDList", ";\\Voc 1;",
         "[main]\nActiveBDList=;\\Voc 1;\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = env.root() + QStringLiteral("/write.ini");
        // Each row starts from scratch. A null "before" means no file at all, which is different
        // from an empty file.
        QFile::remove(path);
        if (!row.before.isNull())
            env.writeFile(QStringLiteral("write.ini"), row.before);
        IniFile ini(path);
        ASSERT_TRUE(ini.writeString(row.section, row.key, row.value));
        EXPECT_EQ(fileBytes(path), row.after);
        // Reading through the same object and through a fresh one shows both the object's own view
        // and the bytes on disk hold the new value.
        EXPECT_EQ(ini.readString(row.section, row.key, QString()), QString::fromUtf8(row.value));
        EXPECT_EQ(IniFile(path).readString(row.section, row.key, QString()), QString::fromUtf8(row.value));
    }
}

TEST_F(IniFileTest, WriteThatWouldBreakTheFileIsRefused)
{
    const QByteArray before = "[Main]\nk=1\n";
    const QString path = env.writeFile(QStringLiteral("refuse.ini"), before);
    struct Row { const char *name, *section, *key, *value; };
    // Each row would, if written, split a line or change what a line parses as: a new section, a
    // comment or a key ending early.
    const Row rows[] = {
        {"line break in value", "Main", "k", "1\n[Main]\nInjected=1"},
        {"carriage return in value", "Main", "k", "1\rx"},
        {"line break in key", "Main", "a\nb", "1"},
        {"] in section", "Main]x", "k", "1"},
        {"= in key", "Main", "a=b", "1"},
        {"key that reads as a comment", "Main", ";k", "1"},
        {"key that reads as a section", "Main", "[k", "1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        IniFile ini(path);
        EXPECT_FALSE(ini.writeString(QString::fromUtf8(row.section), QString::fromUtf8(row.key),
                                     QString::fromUtf8(row.value)));
        // A refused write leaves the file byte for byte as it was.
        EXPECT_EQ(fileBytes(path), before);
    }
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFile)
{
    const QString missingFolder = env.root() + QStringLiteral("/no such folder/config.ini");
    IniFile inMissingFolder(missingFolder);
    EXPECT_FALSE(inMissingFolder.writeString(QStringLiteral("main"), QStringLiteral("k"), QStringLiteral("v")));
    // A write into a missing folder creates neither the file nor the folder.
    EXPECT_FALSE(QFile::exists(missingFolder));
    EXPECT_FALSE(QFile::exists(env.root() + QStringLiteral("/no such folder")));

    // The mode bits decide, also for root, who could write the file anyway.
    const QString path = writeSample();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    IniFile readOnly(path);
    EXPECT_FALSE(readOnly.writeString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("changed")));
    EXPECT_FALSE(readOnly.removeKey(QStringLiteral("Main"), QStringLiteral("Name")));
    EXPECT_EQ(fileBytes(path), SampleIni);
    // After failed writes and removals the object still reads the old value.
    EXPECT_EQ(readOnly.readString(QStringLiteral("Main"), QStringLiteral("Name"), QString()), QStringLiteral("Value"));
}

TEST_F(IniFileTest, WriteKeepsTheFileMode)
{
    const QString path = writeSample();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // Goes through writeInteger, the path that rewrites the whole file.
    ASSERT_TRUE(IniFile(path).writeInteger(QStringLiteral("Main"), QStringLiteral("Number"), 43));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFileTest, RemoveKeyDropsOnlyItsLine)
{
    const QString path = env.writeFile(QStringLiteral("remove.ini"), "[Main]\na=1\nb=2\n[Other]\nb=3\n");
    IniFile ini(path);
    // Sections and keys match without regard to case. Only "b" under [Main] goes; the "b" under
    // [Other] stays.
    EXPECT_TRUE(ini.removeKey(QStringLiteral("main"), QStringLiteral("B")));
    EXPECT_EQ(fileBytes(path), QByteArray("[Main]\na=1\n[Other]\nb=3\n"));
    // Removing a key that is not there still counts as success.
    EXPECT_TRUE(ini.removeKey(QStringLiteral("main"), QStringLiteral("missing")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("Main"), QStringLiteral("b")));
}

TEST_F(IniFileTest, MissingOrGarbageFileReadsAsDefaults)
{
    QByteArray garbage;
    quint32 seed = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        // A fixed-seed linear congruential sequence, taking bits 16 to 23 as each byte, so the
        // same "random" bytes come up on every run.
        seed = seed * 1103515245u + 12345u;
        garbage.append(char(seed >> 16));
    }
    struct Row { const char *name; QByteArray content; };
    const Row rows[] = {
        {"missing file", QByteArray()},
        {"random bytes", garbage},
        {"NUL bytes and a lone bracket", QByteArray("\0\0[\0\n=\r\n[", 10)},
        {"UTF-16 text", QByteArray("\xFF\xFE[\0m\0a\0i\0n\0]\0\n\0N\0=\0\x31\0", 22)},
        {"no line breaks at all", QByteArray(100000, 'x')},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = env.root() + QStringLiteral("/garbage.ini");
        QFile::remove(path);
        if (!row.content.isNull())
            env.writeFile(QStringLiteral("garbage.ini"), row.content);
        const IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("N"), QStringLiteral("d")), QStringLiteral("d"));
        EXPECT_EQ(ini.readProfileInt(QStringLiteral("main"), QStringLiteral("N"), 7), 7);
        EXPECT_EQ(ini.readInteger(QStringLiteral("main"), QStringLiteral("N"), 7), 7);
        // A write onto such a file still leaves a readable key.
        IniFile writer(path);
        EXPECT_TRUE(writer.writeString(QStringLiteral("main"), QStringLiteral("N"), QStringLiteral("1")));
        // A fresh object reads the written value, so the garbage did not hide the new line.
        EXPECT_EQ(IniFile(path).readInteger(QStringLiteral("main"), QStringLiteral("N"), 7), 1);
    }
}

// A FIFO, socket, folder or device in a settings file's place reads as a
// missing file and is never written over, and neither waits.
TEST_F(IniFileTest, ASettingsFileThatIsNoRegularFileReadsAsMissingAndIsNotWritten)
{
    for (const unusual::Case &row : unusual::Cases) {
        SCOPED_TRACE(row.name);
        const QString path = env.root() + QStringLiteral("/%1.ini").arg(int(row.kind));
        ASSERT_TRUE(unusual::make(path, row.kind));
        QElapsedTimer timer;
        timer.start();
        const IniFile ini(path);
        EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("N"), QStringLiteral("d")), QStringLiteral("d"));
        // Such an entry yields no sections at all.
        EXPECT_TRUE(ini.sections().isEmpty());
        IniFile writer(path);
        EXPECT_FALSE(writer.writeString(QStringLiteral("main"), QStringLiteral("N"), QStringLiteral("1")));
        // Two seconds bound both reads and the write, since opening a FIFO can wait for a writer.
        EXPECT_LT(timer.elapsed(), 2000);
        EXPECT_FALSE(QFileInfo(path).isFile()) << "replaced by the write";
        EXPECT_EQ(IniFile(path).readString(QStringLiteral("main"), QStringLiteral("N"), QStringLiteral("d")),
                  QStringLiteral("d"));
    }
}

TEST_F(IniFileTest, OneShotFunctionsSeeOtherWriters)
{
    const QString path = writeSample();
    // This object is built before the other writer changes the file.
    IniFile early(path);
    ASSERT_TRUE(platform::writeProfileString(path, QStringLiteral("Other"), QStringLiteral("Added"), QStringLiteral("9")));
    // Each write re-reads the file, so the other writer's key survives.
    ASSERT_TRUE(early.writeString(QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("mine")));
    // The one-shot functions open the file on each call, so they see the writes made through both
    // paths.
    EXPECT_EQ(platform::getProfileInt(path, QStringLiteral("other"), QStringLiteral("added"), 0), 9);
    EXPECT_EQ(platform::getProfileString(path, QStringLiteral("main"), QStringLiteral("name"), QString()),
              QStringLiteral("mine"));
}

TEST_F(IniFileTest, TwoProcessesWritingAtOnceKeepEveryKey)
{
    // Each write reads, changes and replaces the whole file: without turns,
    // one process's replace drops the key the other has just written.
    const QString path = writeSample("[main]\nKept=1\n");
    // Each helper is expected to write keys named by its prefix and 1 to Count, e.g. "A1" to
    // "A300"; every one of the 600 must be found afterwards.
    constexpr int Count = 300;
    QProcess first;
    QProcess second;
    first.start(QStringLiteral(INI_WRITER), {path, QStringLiteral("A"), QString::number(Count)});
    second.start(QStringLiteral(INI_WRITER), {path, QStringLiteral("B"), QString::number(Count)});
    for (QProcess *writer : {&first, &second}) {
        // Up to sixty seconds per helper, since each of the 600 writes rewrites the whole file in
        // turn.
        ASSERT_TRUE(writer->waitForFinished(60000));
        EXPECT_EQ(writer->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer->exitCode(), 0);
    }
    const IniFile ini(path);
    int missing = 0;
    for (const char *prefix : {"A", "B"}) {
        for (int i = 1; i <= Count; ++i)
            missing += ini.hasKey(QStringLiteral("main"), QLatin1String(prefix) + QString::number(i)) ? 0 : 1;
    }
    EXPECT_EQ(missing, 0);
    // The key there before both writers must also survive.
    EXPECT_EQ(ini.readString(QStringLiteral("main"), QStringLiteral("Kept"), QString()), QStringLiteral("1"));
}

} // namespace

namespace {

class IniChangesTest : public ::testing::Test
{
protected:
    TempEnvironment env;
};

TEST_F(IniChangesTest, ChangesAreMadeInOrderInOneRewrite)
{
    const QString path = env.writeFile(QStringLiteral("changes.ini"),
                                       "[main]\nA=1\nGone=x\n\n[Other]\nkept=1\n");
    platform::IniChanges changes;
    changes.setString(QStringLiteral("main"), QStringLiteral("a"), QStringLiteral("2"));
    changes.setInteger(QStringLiteral("New Section"), QStringLiteral("Alfa"), 140);
    changes.removeKey(QStringLiteral("Main"), QStringLiteral("gone"));
    changes.setString(QStringLiteral("main"), QStringLiteral("B"), QStringLiteral("3"));
    changes.setString(QStringLiteral("new section"), QStringLiteral("Alfa"), QStringLiteral("150"));
    IniFile ini(path);
    EXPECT_TRUE(ini.write(changes).written());
    // "a" updates "A" in the file's spelling, and "B" follows it. "Gone" is removed. The two Alfa
    // changes meet in one section that keeps its first spelling "New Section", and the later value
    // 150 wins.
    EXPECT_EQ(fileBytes(path), "[main]\nA=2\nB=3\n\n[Other]\nkept=1\n\n[New Section]\nAlfa=150\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("New Section"), QStringLiteral("Alfa"), 0), 150);
}

TEST_F(IniChangesTest, AValueTheFileCannotHoldIsToldApartFromAFileThatCannotBeWritten)
{
    using Status = platform::IniWriteResult::Status;
    const QByteArray before = "[main]\nA=1\n";
    const QString path = env.writeFile(QStringLiteral("held.ini"), before);
    platform::IniChanges changes;
    changes.setString(QStringLiteral("main"), QStringLiteral("A"), QStringLiteral("2"));
    changes.setString(QStringLiteral("Two]Lines"), QStringLiteral("Alfa"), QStringLiteral("1"));
    changes.setString(QStringLiteral("main"), QStringLiteral("C"), QStringLiteral("3"));

    // The changes before it are written, as single writes would have left them.
    const platform::IniWriteResult notHeld = IniFile(path).write(changes);
    EXPECT_EQ(notHeld.status, Status::ValueNotHeld);
    EXPECT_EQ(notHeld.section, QStringLiteral("Two]Lines"));
    EXPECT_EQ(notHeld.key, QStringLiteral("Alfa"));
    EXPECT_EQ(fileBytes(path), "[main]\nA=2\n");

    platform::IniChanges first;
    first.setString(QStringLiteral("main"), QStringLiteral("A"), QStringLiteral("x\ny"));
    const QString missing = env.root() + QStringLiteral("/never.ini");
    // When the first change cannot be held, nothing is written, not even a new file.
    EXPECT_EQ(IniFile(missing).write(first).status, Status::ValueNotHeld);
    EXPECT_FALSE(QFile::exists(missing));

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const platform::IniWriteResult readOnly = IniFile(path).write(changes);
    // With the file read-only, or its folder missing, the status is FileNotWritten, not
    // ValueNotHeld.
    EXPECT_EQ(readOnly.status, Status::FileNotWritten);
    EXPECT_EQ(fileBytes(path), "[main]\nA=2\n");
    EXPECT_EQ(IniFile(env.root() + QStringLiteral("/no folder/x.ini")).write(changes).status, Status::FileNotWritten);
}

TEST_F(IniChangesTest, AWriterWaitsAtMostFiveSecondsForAnotherWritersTurn)
{
    const QString path = env.writeFile(QStringLiteral("busy.ini"), "[main]\nA=1\n");
    // The lock is a separate ".busy.ini.lock" beside the settings file. A flock lock belongs to
    // its open file, so this descriptor keeps out the writer in the same process.
    const int other = ::open(QFile::encodeName(env.root() + QStringLiteral("/.busy.ini.lock")).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(IniFile(path).writeString(QStringLiteral("main"), QStringLiteral("A"), QStringLiteral("2")));
    // The wait lasts about five seconds. The upper bound allows for a slow machine.
    EXPECT_GE(timer.elapsed(), 4900);
    EXPECT_LT(timer.elapsed(), 8000);
    EXPECT_EQ(fileBytes(path), "[main]\nA=1\n");
    ::close(other);
    // Once the other lock is closed, the same write succeeds.
    EXPECT_TRUE(IniFile(path).writeString(QStringLiteral("main"), QStringLiteral("A"), QStringLiteral("2")));
}

// Settings another writer's lock keeps out are kept and go first into the
// next rewrite of their file; a quit request ends the wait for the turn.
TEST_F(IniChangesTest, ChangesALockKeepsOutAreKeptForTheNextWriteOfTheirFile)
{
    using namespace std::chrono_literals;
    // A short bound, so the locked writes below fail after 200 ms each.
    platform::setLockWaitBound(200ms);
    const QString path = env.writeFile(QStringLiteral("busy.ini"), "[BPanel]\nbkColor=1\n");
    const auto lockTurn = [&] {
        const int fd = ::open(QFile::encodeName(env.root() + QStringLiteral("/.busy.ini.lock")).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        return fd;
    };
    const auto change = [](const char *key, int value) {
        platform::IniChanges changes;
        changes.setInteger(QStringLiteral("BPanel"), QString::fromLatin1(key), value);
        return changes;
    };
    platform::KeptIniChanges kept;
    int other = lockTurn();
    EXPECT_TRUE(kept.write(path, change("bkColor", 2)).lockHeld);
    EXPECT_TRUE(kept.write(path, change("WX", 5)).lockHeld);
    EXPECT_TRUE(kept.write(path, change("bkColor", 3)).lockHeld);
    // Keys keep the order they were first kept in, and a later bkColor replaces the earlier one in
    // place.
    EXPECT_EQ(kept.keptKeys(path), (QStringList{QStringLiteral("bkColor"), QStringLiteral("WX")}));
    // Still held at the end: the file is named, to be said.
    EXPECT_EQ(kept.writeKept(platform::LockWait(200ms)), QStringList{path});
    EXPECT_EQ(fileBytes(path), "[BPanel]\nbkColor=1\n");
    ::close(other);

    EXPECT_TRUE(kept.write(path, change("TextColor", 4)).written());
    EXPECT_TRUE(kept.isEmpty());
    // The kept changes go in first, with bkColor's last value 3, then the new TextColor.
    EXPECT_EQ(fileBytes(path), "[BPanel]\nbkColor=3\nWX=5\nTextColor=4\n");

    // A file that refuses writes for another reason keeps nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // A refusal by the mode bits keeps nothing for later.
    EXPECT_FALSE(kept.write(path, change("WY", 6)).written());
    EXPECT_TRUE(kept.isEmpty());

    // Back to the default bound, so only the quit request can end the next wait quickly.
    platform::setLockWaitBound(platform::DefaultLockWait);
    other = lockTurn();
    std::thread signal([] {
        std::this_thread::sleep_for(300ms);
        platform::countQuitRequest();
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(kept.write(path, change("WY", 6)).lockHeld);
    signal.join();
    // Well under the default wait, so countQuitRequest ended the wait; the change is still
    // reported as blocked by the lock.
    EXPECT_LT(timer.elapsed(), 1500);
    ::close(other);
}

} // namespace
