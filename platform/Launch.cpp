#include "platform/Launch.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

namespace {

QString &desktopOpener()
{
    static QString program;
    return program;
}

// A bare name is looked up in the absolute folders of PATH only, so that an
// empty or relative PATH entry can never pick a program from the current folder.
QString resolveProgram(const QString &program)
{
    if (program.contains(u'/'))
        return program;
    const QStringList folders = qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        if (!folder.startsWith(u'/'))
            continue;
        const QString candidate = folder + u'/' + program;
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return QString();
}

} // namespace

bool startProgram(const QString &program, const QStringList &arguments)
{
    const QString path = resolveProgram(program);
    if (path.isEmpty())
        return false;

    std::vector<QByteArray> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(QFile::encodeName(path));
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t mask;
    sigemptyset(&mask);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigfillset(&mask);
    sigdelset(&mask, SIGKILL);
    sigdelset(&mask, SIGSTOP);
    posix_spawnattr_setsigdefault(&attributes, &mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return false;

    // The caller does not wait; a background reaper keeps the ended child from
    // lingering as a zombie while the starting program runs on.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool openWithDesktop(const QString &target)
{
    const QString opener = desktopOpener().isEmpty() ? QStringLiteral("xdg-open") : desktopOpener();
    // xdg-open takes a leading '-' for an option and knows no "--": such a name
    // can only be a relative file name, so it goes as its full path.
    const QString argument = target.startsWith(u'-') ? QFileInfo(target).absoluteFilePath() : target;
    return startProgram(opener, {argument});
}

void setDesktopOpenerForTesting(const QString &program)
{
    desktopOpener() = program;
}

} // namespace platform
