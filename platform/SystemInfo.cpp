#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

int forcedPlatformId = 0;

QString xdgFolder(const char *variable, const char *belowHome)
{
    QString folder = qEnvironmentVariable(variable);
    if (!folder.startsWith(u'/'))
        folder = QDir::homePath() + u'/' + QLatin1String(belowHome);
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

int platformId()
{
    return forcedPlatformId ? forcedPlatformId : PlatformWin32NT;
}

void setPlatformIdForTesting(int id)
{
    forcedPlatformId = id;
}

QString programFolder()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return QString();
    const QString path = QFile::decodeName(QByteArray(buffer, int(length)));
    return QFileInfo(path).absolutePath() + QLatin1Char('/');
}

QString userDataHome()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

QString userConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

QString systemErrorText(int code)
{
    if (code == -1)
        code = errno;
    char buffer[256];
    // GNU strerror_r may return a static text instead of filling the buffer.
    const char *text = ::strerror_r(code, buffer, sizeof buffer);
    if (!text || !*text)
        return QStringLiteral("ERROR");
    return QString::fromLocal8Bit(text);
}

} // namespace platform
