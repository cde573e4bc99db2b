/*
 * Answers where the program, the user's data folder and config folder are, and the system's text
 * for an error. xdgFolder takes an XDG variable, or HOME plus a subfolder when the variable is not
 * absolute, strips trailing slashes, and checks that the bytes survive a round trip through the
 * file-name codec; a folder that does not is placed below /dev/null and returned with a problem
 * text. Each folder function reads the environment anew on every call. platformId answers the NT
 * family unless a test forced another value.
 */
#include "platform/SystemInfo.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

// 0 means no value is forced.
int forcedPlatformId = 0;

constexpr char UnnamedFolderBase[] = "/dev/null";

// The text of a path, and whether it names that path (the text's bytes are
// the path's own).
bool isText(const QByteArray &path)
{
    // Decoding and encoding again give back other bytes when the path holds bytes the codec cannot
    // decode, as each turns into U+FFFD.
    return QFile::encodeName(QFile::decodeName(path)) == path;
}

struct UserFolder
{
    QString text;
    QString problem;
};

UserFolder xdgFolder(const char *variable, const char *belowHome)
{
    // Which variable supplied the folder, so the problem text can name it.
    const char *source = variable;
    QByteArray folder = qgetenv(variable);
    // A value not starting with '/' (unset, empty or relative) is passed over for HOME.
    if (!folder.startsWith('/')) {
        source = "HOME";
        folder = qgetenv("HOME");
        if (!folder.startsWith('/'))
            return {QLatin1String(UnnamedFolderBase) + QStringLiteral("/no-home/") + QLatin1String(belowHome),
                    QStringLiteral("HOME is not set to a folder (\"%1\"): Lexamore Tutor keeps your files below it.")
                        .arg(QFile::decodeName(folder))};
        // HOME's trailing slashes go before the subfolder is joined: HOME "/home/u/" gives
        // "/home/u/.config".
        while (folder.endsWith('/'))
            folder.chop(1);
        folder += '/';
        folder += belowHome;
    }
    // size > 1 keeps a value of "/" whole.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    const QString text = QFile::decodeName(folder);
    if (isText(folder))
        return {text, QString()};
    const QString advice = qstrcmp(source, "HOME") == 0
        ? QStringLiteral("Give your home folder a UTF-8 name, or set XDG_DATA_HOME and XDG_CONFIG_HOME to folders "
                         "whose names are UTF-8.")
        : QStringLiteral("Give the folder a UTF-8 name, or set %1 to a folder whose name is UTF-8.")
              .arg(QLatin1String(variable));
    // The lossy text goes below /dev/null, which is no folder, so nothing under it can be opened
    // or made.
    return {QLatin1String(UnnamedFolderBase) + text,
            QStringLiteral("%1 is not valid UTF-8 (\"%2\"): Lexamore Tutor names its folders in UTF-8, so it cannot "
                           "name \"%3\". %4")
                .arg(QLatin1String(source), QFile::decodeName(qgetenv(source)), text, advice)};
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

namespace {

QByteArray programPath()
{
    char buffer[4096];
    const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink adds no terminator, so its length bounds the bytes; a failure gives empty, which
    // programFolder passes on as empty.
    return length > 0 ? QByteArray(buffer, int(length)) : QByteArray();
}

} // namespace

QString programFolder()
{
    const QByteArray path = programPath();
    if (path.isEmpty())
        return QString();
    return QFileInfo(QFile::decodeName(path)).absolutePath() + QLatin1Char('/');
}

QString programFolderProblem()
{
    const QByteArray path = programPath();
    // An empty path counts as text, so a failed readlink reports no problem.
    if (isText(path))
        return QString();
    return QStringLiteral("The install folder \"%1\" is not valid UTF-8: Lexamore Tutor names its folders in UTF-8. "
                          "Move it to a folder with a UTF-8 name.")
        .arg(programFolder());
}

QString userDataHome()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share").text;
}

QString userConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config").text;
}

QString userFoldersProblem()
{
    // When both folders have a problem, the data folder's is the one told.
    for (const UserFolder &folder : {xdgFolder("XDG_DATA_HOME", ".local/share"), xdgFolder("XDG_CONFIG_HOME", ".config")})
        if (!folder.problem.isEmpty())
            return folder.problem;
    return QString();
}

QString systemErrorText(int code)
{
    // -1 reads errno here, before a later call can change it.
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
