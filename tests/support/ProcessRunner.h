#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs one of the built programs as a separate process, the way a user or the
// desktop would start it, and reports how it ended.
struct ProcessResult
{
    bool started = false;
    bool finished = false;   // false: still running at the time-out (then killed)
    bool crashed = false;
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
};

// The folder of the built programs (set by CTest for every test).
QString builtProgramFolder();

ProcessResult runProcess(const QString &program, const QStringList &arguments,
                         int timeoutMs = 20000,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// The running processes of the executable file program whose HOME is home:
// for programs that a desktop launcher starts, not the test itself.
QList<qint64> processesOf(const QString &program, const QString &home);
