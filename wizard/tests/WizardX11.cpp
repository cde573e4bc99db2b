/*
 * Implements the helpers the wizard tests share on top of the x11test support: placing a copy of a
 * built program and logging stubs, reading and clearing the stub log, finding windows, sending
 * keys and clicks through xdotool, and recognising the tree's check pictures by colour in a screen
 * grab. Each stub appends "pid name" to one log and then keeps running under that same pid, so
 * stubStarts can both report the order of starts and kill them. Window numbers are carried as
 * quint64, with 0 meaning none.
 */
#include "wizard/tests/WizardX11.h"

#include "tests/support/ProcessRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <vector>

namespace wizardtest {

QString copyBuiltProgram(const QString &name, const QString &folder)
{
    QDir().mkpath(folder);
    const QString target = folder + u'/' + name;
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(target);
    QFile::copy(builtProgramFolder() + u'/' + name, target);
    return target;
}

void writeStub(const QString &path, const QString &log)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // $$ logs the shell's pid, and exec keeps that pid for the sleep, so the logged number is the
    // process to kill.
    file.write("#!/bin/sh\necho \"$$ $(basename \"$0\")\" >> '" + log.toUtf8() + "'\nexec sleep 30\n");
    file.close();
    // Owner-only read, write and execute.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList stubStarts(const QString &log, int expected, int waitMs)
{
    // "pid name" lines; the process numbers give the order of the starts.
    const auto read = [&log] {
        QFile file(log);
        std::vector<std::pair<qint64, QString>> starts;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                const qsizetype blank = line.indexOf(' ');
                // Skips empty lines and lines that start with a blank.
                if (blank > 0)
                    starts.emplace_back(line.left(blank).toLongLong(), QString::fromUtf8(line.mid(blank + 1)));
            }
        }
        std::sort(starts.begin(), starts.end());
        return starts;
    };
    // With expected 0 this returns at once; otherwise it waits until that many lines exist or the
    // time runs out.
    waitFor([&] { return int(read().size()) >= expected; }, waitMs);
    QStringList names;
    // The log is read again after the wait, and every logged pid is sent SIGKILL, including stubs
    // that may already have ended.
    for (const auto &[pid, name] : read()) {
        ::kill(pid_t(pid), SIGKILL);
        names << name;
    }
    return names;
}

quint64 waitForWindow(const QString &namePattern, int timeoutMs)
{
    quint64 window = 0;
    waitFor(
        [&] {
            // An empty match list gives an empty value, which converts to 0, so waiting continues.
            window = x11test::visibleWindows(namePattern).value(0).toULongLong();
            return window != 0;
        },
        timeoutMs);
    return window;
}

bool keys(quint64 window, const QStringList &keys)
{
    // --sync waits until the window really has focus before any keys are sent.
    if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window)}))
        return false;
    QThread::msleep(50);
    // Sends the keys with 60 ms between them.
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + keys);
}

bool clickAt(QPoint screenPoint)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(screenPoint.x()), QString::number(screenPoint.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
}

// A box is a run of the outline's grey across its top edge with the same run
// eleven rows below it. The colours are matched loosely: the style draws a
// selected row's picture slightly tinted.
QList<CheckPictureSeen> findCheckPictures(const QImage &shot)
{
    const auto outlineRun = [&shot](int x, int y) {
        int length = 0;
        // Counts pixels within 14 of grey (134, 134, 134) to the right of x.
        while (x + length < shot.width() && x11test::near(shot.pixel(x + length, y), qRgb(134, 134, 134), 14))
            ++length;
        return length;
    };
    QList<CheckPictureSeen> found;
    for (int y = 0; y + 11 < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const int length = outlineRun(x, y);
            // A run of 5 to 12 pixels may be a top edge; the run is skipped, and the loop's ++x
            // moves one past it.
            if (length < 5 || length > 12) {
                x += length;
                continue;
            }
            // The bottom edge must lie exactly 11 rows lower and be at least 5 pixels long.
            if (outlineRun(x, y + 11) < 5) {
                x += length;
                continue;
            }
            const QRect inside(x, y + 1, length, 10);
            int black = 0;
            int light = 0;
            for (int iy = inside.top(); iy <= inside.bottom(); ++iy) {
                for (int ix = inside.left(); ix <= inside.right(); ++ix) {
                    black += x11test::near(shot.pixel(ix, iy), qRgb(0, 0, 0), 40) ? 1 : 0;
                    light += x11test::near(shot.pixel(ix, iy), qRgb(192, 192, 192), 16) ? 1 : 0;
                }
            }
            // Four or more black pixels between the edges mean state 1, otherwise four or more
            // light grey pixels mean state 2, otherwise 0.
            found.append({inside.center(), black >= 4 ? 1 : light >= 4 ? 2 : 0});
            x += length;
        }
    }
    // The bottom edge of one box is no top edge of another: skip boxes that
    // start within another.
    QList<CheckPictureSeen> boxes;
    // A box whose centre is within 6 px in both x and y of the last kept box is dropped.
    for (const CheckPictureSeen &box : found)
        if (boxes.isEmpty() || std::abs(box.centre.y() - boxes.last().centre.y()) > 6
            || std::abs(box.centre.x() - boxes.last().centre.x()) > 6)
            boxes.append(box);
    return boxes;
}

QImage saveWindowShot(quint64 window, const QString &name)
{
    const QImage shot = grabScreen().copy(windowGeometry(window));
    // Saved in a screenshots folder beside the test program, under the given name with .png.
    shot.save(x11test::screenshotPath(QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots"),
                                      name + QStringLiteral(".png")));
    return shot;
}

} // namespace wizardtest
