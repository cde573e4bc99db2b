#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A helper program of the tests, started with a line it prints when it has
// reached the point the test waits for.
class HelperProcess
{
public:
    ~HelperProcess()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    bool startAndWaitFor(const QString &program, const QStringList &arguments, const QByteArray &line)
    {
        process.start(program, arguments);
        if (!process.waitForStarted(10000))
            return false;
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(10000))
                return false;
        }
        return process.readLine().trimmed() == line;
    }

    QProcess process;
};
