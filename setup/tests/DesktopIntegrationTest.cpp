#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString entryValue(const QByteArray &entry, const QByteArray &key)
{
    for (const QByteArray &line : entry.split('\n'))
        if (line.startsWith(key + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}

QString output(const ProcessResult &result)
{
    return QString::fromUtf8(result.standardOutput + result.standardError);
}

// The project installed into a temporary prefix, as a user or packager does.
class DesktopIntegrationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        s_install = new ProcessResult(runProcess(QStringLiteral(CMAKE_COMMAND_PATH),
                                                 {QStringLiteral("--install"), QStringLiteral(BUILD_FOLDER),
                                                  QStringLiteral("--prefix"), s_prefix->path()},
                                                 240000));
    }
    static void TearDownTestSuite()
    {
        delete s_install;
        delete s_prefix;
    }
    void SetUp() override
    {
        ASSERT_EQ(s_install->exitCode, 0) << output(*s_install).toStdString();
    }

    static QString prefix() { return s_prefix->path(); }
    static QString share() { return prefix() + QStringLiteral("/" DATA_FOLDER "/"); }
    static QString installFolder() { return prefix() + QStringLiteral("/" INSTALL_FOLDER "/"); }
    static QStringList entries()
    {
        return QDir(share() + QStringLiteral("applications"))
            .entryList({QStringLiteral("*.desktop")}, QDir::Files);
    }

    static QTemporaryDir *s_prefix;
    static ProcessResult *s_install;
};

QTemporaryDir *DesktopIntegrationTest::s_prefix = nullptr;
ProcessResult *DesktopIntegrationTest::s_install = nullptr;

// Whatever programs are built get an entry; each one is valid, starts its
// program in the prefix and has its icon in the icon theme.
TEST_F(DesktopIntegrationTest, EveryInstalledDesktopEntryIsValidWithItsProgramAndIcon)
{
    ASSERT_TRUE(entries().contains(QStringLiteral("lexamore-screensaver.desktop")));
    for (const QString &name : entries()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = share() + QStringLiteral("applications/") + name;
        const ProcessResult validate = runProcess(QStringLiteral("desktop-file-validate"), {path});
        EXPECT_EQ(validate.exitCode, 0);
        EXPECT_EQ(output(validate), QString());

        const QByteArray entry = contentOf(path);
        const QString program = platform::programFromDesktopExec(entryValue(entry, "Exec"));
        EXPECT_TRUE(program.startsWith(installFolder())) << program.toStdString();
        EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
        EXPECT_EQ(entryValue(entry, "Icon"), QFileInfo(name).completeBaseName());
        EXPECT_TRUE(QFileInfo(share() + QStringLiteral("icons/hicolor/scalable/apps/%1.svg")
                                            .arg(entryValue(entry, "Icon")))
                        .isFile());
        EXPECT_TRUE(entryValue(entry, "Categories").split(u';').contains(QStringLiteral("Education")));
    }
    // The watcher is started at login only, never from the menu.
    EXPECT_FALSE(entries().contains(QStringLiteral("lexamore-idle.desktop")));
    EXPECT_TRUE(QFileInfo(installFolder() + QStringLiteral("lexamore-idle")).isExecutable());
}

TEST_F(DesktopIntegrationTest, BuilderEntryOpensVocabularyFiles)
{
    if (!entries().contains(QStringLiteral("lexamore-builder.desktop")))
        GTEST_SKIP() << "the builder is not built";
    const QByteArray entry = contentOf(share() + QStringLiteral("applications/lexamore-builder.desktop"));
    EXPECT_EQ(entryValue(entry, "MimeType"), QStringLiteral("application/x-lexamore-vocabulary;"));
    EXPECT_TRUE(entryValue(entry, "Exec").endsWith(QStringLiteral(" %f")));
}

// A vocabulary is an SQLite file: its name, not its content, makes it ours.
TEST_F(DesktopIntegrationTest, VocabularyFilesHaveTheMimeTypeOnceTheDatabaseIsUpdated)
{
    TempEnvironment env;
    const ProcessResult update = runProcess(QStringLiteral("update-mime-database"), {share() + QStringLiteral("mime")});
    ASSERT_EQ(update.exitCode, 0) << output(update).toStdString();

    const QString sample = installFolder() + QStringLiteral("samples/French-English.lxdb");
    const QString vocabulary = env.root() + QStringLiteral("/My Words.lxdb");
    const QString other = env.root() + QStringLiteral("/My Words.db");
    ASSERT_TRUE(QFile::copy(sample, vocabulary));
    ASSERT_TRUE(QFile::copy(sample, other));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), share() + QStringLiteral(":/usr/local/share:/usr/share"));
    // A desktop whose file manager reads the shared MIME database.
    environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE"));
    const auto typeOf = [&](const QString &file) {
        return runProcess(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), file},
                          20000, environment)
            .standardOutput.trimmed();
    };
    EXPECT_EQ(typeOf(vocabulary), QByteArray("application/x-lexamore-vocabulary"));
    EXPECT_NE(typeOf(other), QByteArray("application/x-lexamore-vocabulary"));
}

// The help's pictures are the program icons beside the programs.
TEST_F(DesktopIntegrationTest, HelpPagesAndIconsAreInTheInstallFolder)
{
    for (const char *page : {"index.html", "screensaver.html", "panel.html", "configurator.html",
                             "builder.html", "wizard.html", "speech.html", "style.css"})
        EXPECT_TRUE(QFileInfo(installFolder() + QStringLiteral("help/") + QLatin1String(page)).isFile()) << page;
    for (const char *icon : {"lexamore-screensaver", "lexamore-panel", "lexamore-configurator",
                             "lexamore-builder", "lexamore-wizard"})
        EXPECT_EQ(contentOf(installFolder() + QStringLiteral("icons/%1.svg").arg(QLatin1String(icon))),
                  contentOf(share() + QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(QLatin1String(icon))))
            << icon;
    EXPECT_TRUE(QFileInfo(share() + QStringLiteral("mime/packages/lexamore-vocabulary.xml")).isFile());
}

} // namespace
