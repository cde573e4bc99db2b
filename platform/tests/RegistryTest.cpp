/*
 * Checks the registry emulation. Values are kept in an INI-style file at registryFilePath under
 * the config home, with each section named HKEY_CURRENT_USER plus the key, and key and value names
 * matched regardless of case. Two keys are answered elsewhere. ShellFoldersKey gives AppData from
 * the XDG data home, and the LxBPanel value of RunKey is an autostart desktop entry whose Exec
 * line holds the escaped program path. Neither of them creates the registry file. Each test makes
 * its own TempEnvironment, and registryFilePath follows its config home.
 */
#include "platform/Registry.h"

#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString SaverKey = QStringLiteral("software\\LexamoreSS");

// The desktop entry that stands for the LxBPanel value of the Run key.
QString autostartPath(const TempEnvironment &env)
{
    return env.configHome() + QStringLiteral("/autostart/LxBPanel.desktop");
}

// Gives an empty array for a file that is missing or cannot be opened, so a contains check simply
// fails.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(RegistryTest, WritesReadsAndDeletesValues)
{
    TempEnvironment env;
    EXPECT_EQ(registryFilePath(), env.configHome() + QStringLiteral("/lexamore/registry.ini"));

    // Nothing exists yet: reading creates neither the key nor the file.
    EXPECT_FALSE(RegistryKey::openForRead(SaverKey));
    EXPECT_EQ(readRegistryString(SaverKey, QStringLiteral("DataPath")), QString());
    EXPECT_FALSE(QFile::exists(registryFilePath()));
    EXPECT_FALSE(QDir(env.configHome() + QStringLiteral("/lexamore")).exists());

    ASSERT_TRUE(writeRegistryString(SaverKey, QStringLiteral("DataPath"), QStringLiteral("/opt/lexamore/")));
    ASSERT_TRUE(writeRegistryString(QStringLiteral("Software\\Other"), QStringLiteral("DataPath"), QStringLiteral("other")));
    // The section keeps the spelling of the key's first write, and a value is stored as one
    // name=value line.
    EXPECT_TRUE(fileBytes(registryFilePath()).contains("[HKEY_CURRENT_USER\\software\\LexamoreSS]\nDataPath=/opt/lexamore/\n"));

    // The same key opened in other letter cases. The reads below through this one handle also see
    // later writes and deletes.
    const auto key = RegistryKey::openForRead(QStringLiteral("SOFTWARE\\lexamoress"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString(QStringLiteral("datapath")), QStringLiteral("/opt/lexamore/"));
    EXPECT_EQ(key->readString(QStringLiteral("Missing")), std::nullopt);
    EXPECT_EQ(readRegistryString(SaverKey, QStringLiteral("Missing")), QString());

    // An empty value exists; it is not the same as a missing one.
    ASSERT_TRUE(writeRegistryString(SaverKey, QStringLiteral("Empty"), QString()));
    // An empty value comes back as an empty QString, not as nullopt.
    EXPECT_EQ(key->readString(QStringLiteral("Empty")), QString());

    // A different letter case replaces DataPath instead of adding a second value.
    ASSERT_TRUE(writeRegistryString(SaverKey, QStringLiteral("DATAPATH"), QStringLiteral("/usr/lib/lexamore/")));
    EXPECT_EQ(readRegistryString(SaverKey, QStringLiteral("DataPath")), QStringLiteral("/usr/lib/lexamore/"));

    // Deleting matches names regardless of case and leaves the same value name under another key
    // untouched. Deleting a value that was never written still reports success.
    EXPECT_TRUE(deleteRegistryValue(SaverKey, QStringLiteral("datapath")));
    EXPECT_EQ(key->readString(QStringLiteral("DataPath")), std::nullopt);
    EXPECT_EQ(readRegistryString(QStringLiteral("Software\\Other"), QStringLiteral("DataPath")), QStringLiteral("other"));
    EXPECT_TRUE(deleteRegistryValue(SaverKey, QStringLiteral("never written")));
}

TEST(RegistryTest, ShellFoldersAppDataIsTheDataHome)
{
    TempEnvironment env;
    // Opens although no registry file exists, and answering leaves none behind.
    const auto key = RegistryKey::openForRead(QString::fromLatin1(ShellFoldersKey));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readString(QStringLiteral("appdata")), env.dataHome());
    EXPECT_FALSE(QFile::exists(registryFilePath()));

    // When XDG_DATA_HOME is empty, AppData falls back to home plus /.local/share.
    qputenv("XDG_DATA_HOME", "");
    EXPECT_EQ(readRegistryString(QString::fromLatin1(ShellFoldersKey), QStringLiteral("AppData")),
              env.home() + QStringLiteral("/.local/share"));
    // A relative XDG folder is not used.
    qputenv("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(readRegistryString(QString::fromLatin1(ShellFoldersKey), QStringLiteral("AppData")),
              env.home() + QStringLiteral("/.local/share"));
}

TEST(RegistryTest, RunValueIsTheAutostartEntry)
{
    TempEnvironment env;
    const QString run = QString::fromLatin1(RunKey);
    // openForRead is dereferenced directly, so it must give a key even before any autostart entry
    // exists.
    EXPECT_EQ(RegistryKey::openForRead(run)->readString(QStringLiteral("LxBPanel")), std::nullopt);

    struct Row { const char *name; QString value; QString program; QByteArray execLine; };
    const QString plain = env.root() + QStringLiteral("/bin/LxBackgroundPanel");
    const QString odd = env.root() + QStringLiteral("/my dir/\"q\"/$HOME/100%/back\\slash/LxBackgroundPanel");
    const QByteArray oddRoot = QFile::encodeName(env.root());
    // Worked example for back\slash: double-quote escaping gives two backslashes, and the
    // string-value rule doubles them to the four in the Exec line. 100% becomes 100%%. The third
    // row's outer quotes are stripped, so reading back gives the bare path.
    const Row rows[] = {
        {"plain path", plain, plain, QFile::encodeName(plain)},
        // Inside double quotes ", `, $ and \ take a backslash, % is doubled; then
        // every backslash is doubled once more by the string-value rule.
        {"path with blanks, quotes, $, % and backslash", odd, odd,
         "\"" + oddRoot + "/my dir/\\\\\"q\\\\\"/\\\\$HOME/100%%/back\\\\\\\\slash/LxBackgroundPanel\""},
        // The panel writes its path in double quotes, as a Windows command line.
        {"quoted as the panel writes it", u'"' + odd + u'"', odd,
         "\"" + oddRoot + "/my dir/\\\\\"q\\\\\"/\\\\$HOME/100%%/back\\\\\\\\slash/LxBackgroundPanel\""},
    };
    // The value is there while the entry starts its program.
    for (const QString &program : {plain, odd}) {
        // Cuts off the root and its slash, because writeFile takes a path relative to the root.
        env.writeFile(program.mid(env.root().size() + 1), "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);
    }
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The lower-case name is still the LxBPanel value, and it is read back under its usual
        // spelling.
        ASSERT_TRUE(writeRegistryString(run, QStringLiteral("lxbpanel"), row.value));
        const QByteArray entry = fileBytes(autostartPath(env));
        EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
        EXPECT_TRUE(entry.contains("\nType=Application\n"));
        EXPECT_TRUE(entry.contains("\nExec=" + row.execLine + "\n")) << entry.constData();
        EXPECT_EQ(readRegistryString(run, QStringLiteral("LxBPanel")), row.program);
    }
    // Writing the Run entry never created the registry file.
    EXPECT_FALSE(QFile::exists(registryFilePath()));

    // Other values of the Run key are ordinary values.
    ASSERT_TRUE(writeRegistryString(run, QStringLiteral("Other"), QStringLiteral("x")));
    EXPECT_EQ(readRegistryString(run, QStringLiteral("Other")), QStringLiteral("x"));

    // Deleting removes the desktop entry. Deleting it again when it is already gone still reports
    // success.
    EXPECT_TRUE(deleteRegistryValue(run, QStringLiteral("LxBPanel")));
    EXPECT_FALSE(QFile::exists(autostartPath(env)));
    EXPECT_EQ(RegistryKey::openForRead(run)->readString(QStringLiteral("LxBPanel")), std::nullopt);
    EXPECT_TRUE(deleteRegistryValue(run, QStringLiteral("LxBPanel")));
}

// A plain file stands where each folder must be created, so both kinds of write have to fail
// instead of silently losing the value.
TEST(RegistryTest, UnwritableFileIsReported)
{
    TempEnvironment env;
    // A file where the registry's folder should be.
    env.writeFile(QStringLiteral("config/lexamore"), "not a folder");
    EXPECT_FALSE(writeRegistryString(SaverKey, QStringLiteral("DataPath"), QStringLiteral("/x/")));
    env.writeFile(QStringLiteral("config/autostart"), "not a folder");
    EXPECT_FALSE(writeRegistryString(QString::fromLatin1(RunKey), QStringLiteral("LxBPanel"), QStringLiteral("/x")));
}

} // namespace
