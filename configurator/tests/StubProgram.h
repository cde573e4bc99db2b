#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>

// A stand-in program that appends each start's arguments, one per line after
// their count, to "<program>.starts" and ends at once.
namespace configurator::test {

inline QString writeStub(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write("#!/bin/sh\n"
               "{ echo start; printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; }"
               " >> \"$0.starts\"\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// What the stub recorded, after waiting up to waitMs for its first start.
inline QString stubStarts(const QString &stub, int waitMs = 3000)
{
    const QDeadlineTimer deadline(waitMs);
    QFile file(stub + QStringLiteral(".starts"));
    while (!file.exists() && !deadline.hasExpired())
        QThread::msleep(10);
    QThread::msleep(50);   // a start in progress finishes its lines
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace configurator::test
