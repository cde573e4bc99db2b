/*
 * Checks that the readers of the INI file, the registry file and the autostart entry leave a
 * settings file above the bound alone. Each Reader row gives the file's path, a read and a write.
 * The test makes that file sparse at 2 GiB and captures standard error. A read must give a
 * default, a write must fail, and a second read must add no message. The file's inode, size and
 * modification time must stay as they were. A second test shows that KeptIniChanges fails such a
 * write with a reason and holds nothing back.
 */
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"

#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace platform;

namespace {

constexpr qint64 Huge = qint64(2) << 30;   // 2 GiB, sparse: no disk taken

// Standard error of this process into a file for as long as it lives.
class CapturedStandardError
{
public:
    explicit CapturedStandardError(const QString &path)
        : m_path(path)
    {
        // Flushes first, so that output buffered before the capture goes to the real standard
        // error.
        std::fflush(stderr);
        // Keeps a copy of the original descriptor. After dup2 the file is reachable as descriptor
        // 2, so its own descriptor can be closed.
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedStandardError() { restore(); }
    QByteArray text()
    {
        // Restores first, which flushes buffered output into the file before it is read. Later
        // output goes to the real standard error again.
        restore();
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore()
    {
        // Makes restore run only once, so the destructor does nothing after text.
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

struct Reader
{
    const char *name;
    std::function<QString(const TempEnvironment &)> path;
    std::function<QString(const QString &path)> read;   // what the program goes on with
    std::function<bool(const QString &path)> write;
};

} // namespace

// A settings file over the bound is not read (a sparse 2 GiB file would take
// gigabytes and minutes): the reader answers its defaults at once, says once
// which file it left alone, and no write replaces it.
TEST(SettingsBound, AFileOverTheBoundIsLeftAloneReadAsDefaultsAndNeverReplaced)
{
    const Reader readers[] = {
        {"an INI file", [](const TempEnvironment &env) { return env.root() + QStringLiteral("/data/config.ini"); },
         [](const QString &path) {
             return IniFile(path).readString(QStringLiteral("main"), QStringLiteral("SayText"), QStringLiteral("default"));
         },
         [](const QString &path) {
             return IniFile(path).writeString(QStringLiteral("main"), QStringLiteral("SayText"), QStringLiteral("1"));
         }},
        {"the registry file", [](const TempEnvironment &) { return registryFilePath(); },
         [](const QString &) { return readRegistryString(QStringLiteral("software\\LexamoreSS"), QStringLiteral("DataPath")); },
         [](const QString &) { return writeRegistryString(QStringLiteral("software\\LexamoreSS"), QStringLiteral("DataPath"), QStringLiteral("/x/")); }},
        {"the autostart entry",
         [](const TempEnvironment &env) { return env.configHome() + QStringLiteral("/autostart/LxBPanel.desktop"); },
         [](const QString &) { return readRegistryString(QLatin1String(RunKey), QStringLiteral("LxBPanel")); },
         [](const QString &) { return writeRegistryString(QLatin1String(RunKey), QStringLiteral("LxBPanel"), QStringLiteral("/x/panel")); }},
    };
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        TempEnvironment env;
        const QString path = reader.path(env);
        // The parent folder must exist before the file can be created.
        QDir().mkpath(QFileInfo(path).path());
        {
            QFile file(path);
            // resize writes no data, so the file is sparse and takes no disk space.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(Huge));
        }
        struct stat before;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

        QElapsedTimer timer;
        timer.start();
        // Capture starts only after the file is made, so only the reader's messages are counted.
        CapturedStandardError said(env.root() + QStringLiteral("/stderr"));
        const QString read = reader.read(path);
        EXPECT_TRUE(read.isEmpty() || read == QLatin1String("default")) << read.toStdString();
        EXPECT_FALSE(reader.write(path));
        // A second read after the failed write. The single expected line shows that the message is
        // given once, not once per access.
        reader.read(path);
        const QByteArray text = said.text();
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_EQ(text.count('\n'), 1) << text.constData();
        EXPECT_TRUE(text.contains(QFile::encodeName(path) + " left alone")) << text.constData();

        struct stat after;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
        // The same inode means the file was not replaced by another file. The same modification
        // time means nothing was written to it.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, Huge);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// The write of an INI file over the bound fails with the reason, and is not
// kept for later: no retry could ever land it.
TEST(SettingsBound, AWriteToAFileOverTheBoundFailsWithItsReasonAndIsNotKept)
{
    TempEnvironment env;
    const QString path = env.root() + QStringLiteral("/huge.ini");
    {
        QFile file(path);
        // One byte over the bound.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(SettingsFileBound + 1));
    }
    IniChanges changes;
    changes.setInteger(QStringLiteral("BPanel"), QStringLiteral("WX"), 5);
    KeptIniChanges kept;
    const IniWriteResult result = kept.write(path, changes);
    EXPECT_EQ(result.status, IniWriteResult::Status::FileNotWritten);
    // Neither written nor kept for a later retry. The reason must state the bound, and the file
    // keeps its size.
    EXPECT_FALSE(result.keptOut());
    EXPECT_TRUE(result.reason.contains(QLatin1String("16 MiB"))) << result.reason.toStdString();
    EXPECT_TRUE(kept.isEmpty());
    EXPECT_EQ(QFileInfo(path).size(), SettingsFileBound + 1);

    // One byte less is a settings file like any other.
    ASSERT_TRUE(QFile(path).resize(SettingsFileBound));
    EXPECT_TRUE(kept.write(path, changes).written());
}
