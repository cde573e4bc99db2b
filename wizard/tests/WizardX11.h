#pragma once

#include "tests/x11/X11TestSupport.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

// What the tests of the real wizard under Xvfb share: an install folder with a
// copy of the built program and stub programs that record their starts, the
// screen's pixels, and input through xdotool.
namespace wizardtest {

inline constexpr char WizardTitle[] = "Configuration Wizard for Lexamore Tutor Screensaver";

using x11test::grabScreen;
using x11test::waitFor;
using x11test::windowGeometry;
using x11test::xdotool;
using x11test::xdotoolOutput;

// Copies a built program (by name) into the folder; returns its new path.
QString copyBuiltProgram(const QString &name, const QString &folder);

// A stub that appends its own name to `log` and then stays running.
void writeStub(const QString &path, const QString &log);
// The names the stubs wrote, in order, once `expected` lines are there or the
// time is up; every stub that ran is ended.
QStringList stubStarts(const QString &log, int expected, int waitMs);

// The first visible window whose name matches the pattern, 0 when none shows
// up in time.
quint64 waitForWindow(const QString &namePattern, int timeoutMs = 10000);
// Gives the window the input focus, then sends the keys.
bool keys(quint64 window, const QStringList &keys);
bool clickAt(QPoint screenPoint);

// The tree's check pictures found in a shot, top to bottom: the centre of each
// box and its state (0 empty, 1 black tick, 2 light grey tick).
struct CheckPictureSeen
{
    QPoint centre;
    int state = 0;
};
QList<CheckPictureSeen> findCheckPictures(const QImage &shot);

// Saves a shot of the window's area beside the test program, for a person to
// look at; returns the image.
QImage saveWindowShot(quint64 window, const QString &name);

} // namespace wizardtest
