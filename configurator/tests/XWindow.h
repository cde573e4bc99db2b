#pragma once

#include "tests/x11/X11TestSupport.h"

#include <QByteArrayList>
#include <QPoint>
#include <QString>
#include <QThread>

// Looking at and driving real windows under the test's Xvfb.
namespace configurator::test {

using x11test::grabScreen;
using x11test::waitFor;
using x11test::windowGeometry;
using x11test::xdotool;

// The visible windows of that exact title.
inline QByteArrayList windowsNamed(const QString &title)
{
    return x11test::visibleWindows(x11test::exactName(title));
}

inline void click(const QPoint &at)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    QThread::msleep(60);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(150);
}

inline void key(const QString &keys)
{
    xdotool({QStringLiteral("key"), keys});
    QThread::msleep(150);
}

} // namespace configurator::test
