#include "wizard/tests/WizardX11.h"

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace wizardtest;

// What the README's first command runs once it has installed: the set-up, then
// the wizard for a new user and the panel for one set up before. Run here on
// an install folder made of the built set-up, samples and wizard, with a stub
// panel.
TEST(FirstRun, ANewUserMeetsTheWizardOnceADisplayAnswersAndLaterRunsStartThePanel)
{
    TempEnvironment env;
    const QString install = env.root() + QStringLiteral("/prefix/lib/lexamore/");
    copyBuiltProgram(QStringLiteral("lexamore-setup"), install);
    copyBuiltProgram(QStringLiteral("LxWizard"), install);
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"),
                                {QStringLiteral("-r"), builtProgramFolder() + QStringLiteral("/samples"), install}),
              0);
    const QString script = qEnvironmentVariable("LEXAMORE_SOURCE_DIR") + QStringLiteral("/scripts/start.sh");
    const QString dataFolder = env.dataHome() + QStringLiteral("/Lexamore/");

    // A display that is named but cannot be reached (a stale DISPLAY after a
    // login, a Wayland socket that has gone) stops the run before the set-up,
    // so that the first set-up is still to come.
    const struct
    {
        const char *name;
        const char *display;
        const char *waylandDisplay;
    } unreachable[] = {
        {"an X display without a server", ":987", ""},
        {"a Wayland display without its socket", "", "wayland-987"},
    };
    for (const auto &c : unreachable) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QLatin1String(c.display));
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(c.waylandDisplay));
        const ProcessResult result = runProcess(script, {install}, 20000, environment);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.standardError.contains("The display cannot be reached")) << result.standardError.constData();
        EXPECT_FALSE(QFileInfo::exists(dataFolder)) << "the set-up ran";
    }

    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(script, {install});
    ASSERT_TRUE(first.waitForStarted(5000));
    const quint64 wizard = waitForWindow(QLatin1String(WizardTitle), 15000);
    EXPECT_NE(wizard, 0u) << "no wizard on the first run";
    if (wizard)
        saveWindowShot(wizard, QStringLiteral("first-run-wizard"));
    EXPECT_TRUE(QFileInfo::exists(dataFolder + QStringLiteral("config.ini")));
    first.kill();
    first.waitForFinished(5000);

    // Without the panel installed: a message and exit status 1.
    const ProcessResult noPanel = runProcess(script, {install}, 20000);
    EXPECT_EQ(noPanel.exitCode, 1);
    EXPECT_TRUE(noPanel.standardError.contains("The background panel is not installed")) << noPanel.standardError.constData();
    EXPECT_EQ(waitForWindow(QLatin1String(WizardTitle), 300), 0u) << "the wizard came again";

    const QString log = env.root() + QStringLiteral("/starts.log");
    writeStub(install + QStringLiteral("LxBackgroundPanel"), log);
    QProcess later;
    later.start(script, {install});
    ASSERT_TRUE(later.waitForStarted(5000));
    EXPECT_EQ(stubStarts(log, 1, 15000), QStringList{QStringLiteral("LxBackgroundPanel")});
    later.kill();
    later.waitForFinished(5000);
}
