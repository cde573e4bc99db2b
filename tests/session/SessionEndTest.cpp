#include "tests/session/SessionManager.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempEnvironment.h"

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

} // namespace
