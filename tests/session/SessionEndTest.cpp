#include "tests/session/SessionManager.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"
#include "tests/x11/X11TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The session manager's end of the session, with its save before and
// without one, ends every program at once (the panel's own test also checks
// what it saves).
TEST(SessionEnd, EveryProgramEndsAtOnce)
{
    struct Program
    {
        const char *name;
        QStringList arguments;
    };
    const Program programs[] = {
        {"Lexamore_Tutor_Screensaver", {QStringLiteral("/s")}},
        {"Configurator", {}},
        {"LxWizard", {}},
        {"LxVBuilder", {}},
    };
    for (const Program &program : programs) {
        for (const bool saveFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << program.name << (saveFirst ? " after the save" : " alone"));
            TempEnvironment env;
            env.makeDataFolder();
            sessiontest::SessionManager manager;
            ASSERT_FALSE(manager.address().isEmpty());
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("SESSION_MANAGER"), manager.address());
            process.setProcessEnvironment(environment);
            process.setProcessChannelMode(QProcess::ForwardedChannels);
            process.start(builtProgramFolder() + QLatin1Char('/') + QLatin1String(program.name), program.arguments);
            ASSERT_TRUE(process.waitForStarted(5000));
            ASSERT_TRUE(manager.waitForClient(10000)) << "it did not register";
            QThread::msleep(1000);   // its window is up
            if (saveFirst) {
                ASSERT_TRUE(manager.saveYourself(true, 5000));
            }
            QElapsedTimer timer;
            timer.start();
            manager.die();
            const bool ended = process.waitForFinished(5000);
            EXPECT_TRUE(ended) << "it ran on";
            EXPECT_LT(timer.elapsed(), 1000);
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            if (!ended)
                process.kill();
            process.waitForFinished(5000);
        }
    }
}

// Unsaved words in the builder: its close question comes in the session's
// save, where the session manager lets it ask; at the end itself nothing is
// asked and the loss is said on standard error.
TEST(SessionEnd, TheBuilderAsksAboutUnsavedWordsOnlyInTheSessionsSave)
{
    for (const bool saveFirst : {true, false}) {
        SCOPED_TRACE(saveFirst ? "after the save" : "alone");
        TempEnvironment env;
        env.makeDataFolder();
        sessiontest::SessionManager manager;
        QProcess builder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SESSION_MANAGER"), manager.address());
        builder.setProcessEnvironment(environment);
        builder.start(builtProgramFolder() + QStringLiteral("/LxVBuilder"), {});
        ASSERT_TRUE(builder.waitForStarted(5000));
        ASSERT_TRUE(manager.waitForClient(10000));
        QThread::msleep(1500);   // its window is up, the grid's first cell taken
        ASSERT_TRUE(x11test::xdotool({QStringLiteral("type"), QStringLiteral("hello")}));
        ASSERT_TRUE(x11test::xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
        QThread::msleep(300);
        if (saveFirst) {
            // The question is answered No while the session manager waits.
            QProcess answer;
            answer.start(QStringLiteral("sh"),
                         {QStringLiteral("-c"), QStringLiteral("xdotool search --sync --onlyvisible --name '^Confirm$' "
                                                               ">/dev/null && sleep 0.3 && xdotool key n")});
            ASSERT_TRUE(answer.waitForStarted(5000));
            EXPECT_TRUE(manager.saveYourself(true, 10000)) << "the save did not end";
            EXPECT_TRUE(answer.waitForFinished(5000)) << "no question";
        }
        QElapsedTimer timer;
        timer.start();
        manager.die();
        ASSERT_TRUE(builder.waitForFinished(5000)) << "it ran on";
        EXPECT_LT(timer.elapsed(), 1000);
        const QByteArray errors = builder.readAllStandardError();
        EXPECT_EQ(errors.contains("unsaved changes"), !saveFirst) << errors.constData();
    }
}

} // namespace
