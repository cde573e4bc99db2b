#include "tests/support/ProcessRunner.h"

#include <QProcess>

QString builtProgramFolder()
{
    return qEnvironmentVariable("LEXAMORE_BIN_DIR");
}

ProcessResult runProcess(const QString &program, const QStringList &arguments, int timeoutMs,
                         const QProcessEnvironment &environment)
{
    ProcessResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    result.started = process.waitForStarted(10000);
    if (!result.started)
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    return result;
}
