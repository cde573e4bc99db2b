/*
 * Decides what to do about an XDG autostart entry at a fixed name. lookAt classifies what stands
 * there and opens only regular files. writeIdleAutostart writes a fresh idle entry only over
 * nothing or an empty file. followMoved rewrites Exec and TryExec of an unlinked entry that has
 * exactly the shape written here, when its program is gone and the install folder has one. A
 * default AutostartOutcome means Kept.
 */
#include "setup/step/IdleAutostart.h"

#include "platform/DesktopEntry.h"
#include "platform/FileReplace.h"
#include "platform/RegularFile.h"
#include "platform/SystemInfo.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace setup {

namespace {

// An autostart entry is a few hundred bytes; anything far larger is no entry.
constexpr qint64 EntryReadBound = 1 << 20;

constexpr char EntryGroup[] = "[Desktop Entry]";

// Missing means not even a link stands there. Empty is a zero-byte regular file not reached
// through a link. Entry holds a desktop entry group. Other is anything else, described in reason.
enum class Found { Missing, Empty, Entry, Other };

struct EntryAtName
{
    Found found = Found::Missing;
    bool isLink = false;
    QByteArray bytes;
    QString reason;   // Other: what is there
};

// "a folder", "a named pipe", ...; empty for a regular file (links followed).
QString kindOtherThanFile(const QString &path)
{
    // stat follows links, so a link to a folder reports "a folder". A failed stat returns empty,
    // like a regular file, and readRegularFile then reports the failure.
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("a device");
    return QStringLiteral("no regular file");
}

// What is at the entry's name, without ever opening anything but a regular
// file (a FIFO there would hold the set-up in its open).
EntryAtName lookAt(const QString &path)
{
    EntryAtName at;
    const QFileInfo info(path);
    at.isLink = info.isSymLink();
    // exists() follows links, so a dangling link fails it but is still a symlink. It is reported
    // as Other with its target, not as Missing.
    if (!info.exists()) {
        if (at.isLink) {
            at.found = Found::Other;
            at.reason = QStringLiteral("a link to %1, which does not exist").arg(info.symLinkTarget());
        }
        return at;
    }
    if (const QString kind = kindOtherThanFile(path); !kind.isEmpty()) {
        at.found = Found::Other;
        at.reason = at.isLink ? QStringLiteral("a link to %1, which is %2").arg(info.symLinkTarget(), kind) : kind;
        return at;
    }
    // Anything over EntryReadBound (1 MiB) comes back tooLarge instead of being read.
    const platform::WholeFile file = platform::readRegularFile(path, EntryReadBound);
    if (file.tooLarge || !file.ok()) {
        at.found = Found::Other;
        at.reason = file.tooLarge ? QStringLiteral("a file larger than any autostart entry")
                                  : QStringLiteral("a file that cannot be read (%1)").arg(file.error);
        return at;
    }
    at.bytes = file.bytes;
    // An empty regular file holds nothing of the user's: it is written over.
    if (at.bytes.isEmpty() && !at.isLink)
        at.found = Found::Empty;
    else if (platform::desktopEntryGroup(at.bytes))
        at.found = Found::Entry;
    else {
        at.found = Found::Other;
        at.reason = at.isLink ? QStringLiteral("a link to %1, which holds no desktop entry").arg(info.symLinkTarget())
                              : QStringLiteral("a file that holds no desktop entry");
    }
    return at;
}

bool replaceEntry(const QString &path, const QByteArray &bytes)
{
    return platform::replaceFile(path, bytes).ok();
}

// count covers every line of the key, while index and value are those of the last one found.
struct KeyLine
{
    int count = 0;   // lines of the key in the group
    qsizetype index = -1;
    QByteArray value;
};

// The lines of `key` in the [Desktop Entry] group.
KeyLine keyLine(const QByteArrayList &lines, const QByteArray &key)
{
    KeyLine found;
    bool inEntry = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            inEntry = line == EntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Only lines after a [Desktop Entry] header and before the next group count. Lines with no
        // '=' or a leading '=' are skipped, and "Exec = x" still matches Exec.
        if (!inEntry || equals <= 0 || line.left(equals).trimmed() != key)
            continue;
        ++found.count;
        found.index = i;
        found.value = line.mid(equals + 1).trimmed();
    }
    return found;
}

AutostartOutcome followMoved(const QString &path, const EntryAtName &at, const QString &installFolder,
                             const QString &program)
{
    // A link is the user's own arrangement: followed for reading, never written through.
    if (at.found != Found::Entry || at.isLink)
        return {};
    // Split and joined on '\n' alone, so every untouched line, '\r' endings and the trailing empty
    // piece included, is written back unchanged.
    QByteArrayList lines = at.bytes.split('\n');
    const KeyLine exec = keyLine(lines, "Exec");
    const KeyLine tryExec = keyLine(lines, "TryExec");
    const QString oldProgram = platform::programFromDesktopExec(QString::fromUtf8(exec.value));
    const QFileInfo old(oldProgram);
    const QString newProgram = installFolder + program;
    // As this system writes it: the one program, no arguments; a TryExec, when
    // there is one, names it too. An entry the user changed stays as it is.
    if (exec.count != 1 || tryExec.count > 1 || !old.isAbsolute() || old.fileName() != program
        || platform::desktopExecValue(oldProgram).toUtf8() != exec.value
        || (tryExec.count && tryExec.value != platform::desktopStringValue(oldProgram).toUtf8()))
        return {};
    // The entry is kept in these cases: the old program or a link at its name still stands, the
    // new path equals the old, or no executable waits at the new path. Example:
    // Exec=/opt/a/lexamore-idle with installFolder "/opt/b/" moves only if /opt/a/lexamore-idle is
    // gone and /opt/b/lexamore-idle is executable.
    if (old.exists() || old.isSymLink() || oldProgram == newProgram || !QFileInfo(newProgram).isExecutable())
        return {};

    // Only these two lines change, and every other line keeps its place.
    lines[exec.index] = "Exec=" + platform::desktopExecValue(newProgram).toUtf8();
    if (tryExec.count)
        lines[tryExec.index] = "TryExec=" + platform::desktopStringValue(newProgram).toUtf8();
    if (!replaceEntry(path, lines.join('\n')))
        return {AutostartResult::Failed, {}, {}, {}};
    return {AutostartResult::Moved, oldProgram, newProgram, {}};
}

} // namespace

QString idleAutostartPath()
{
    return platform::userConfigHome() + QStringLiteral("/autostart/") + QLatin1String(IdleProgram)
        + QStringLiteral(".desktop");
}

AutostartOutcome writeIdleAutostart(const QString &installFolder)
{
    const QString path = idleAutostartPath();
    const EntryAtName at = lookAt(path);
    // Missing and Empty fall through to a fresh write.
    if (at.found == Found::Entry)
        return followMoved(path, at, installFolder, QLatin1String(IdleProgram));
    if (at.found == Found::Other)
        return {AutostartResult::NotAnEntry, {}, {}, at.reason};
    // The autostart folder may not exist yet for a new user.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {AutostartResult::Failed, {}, {}, {}};

    // installFolder ends in '/', so plain concatenation gives the program's path.
    const QString program = installFolder + QLatin1String(IdleProgram);
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Lexamore Tutor Screensaver on idle\n"
                                        "Comment=Shows the Lexamore Tutor screen saver when the computer is idle\n"
                                        "Exec=%1\n"
                                        "TryExec=%2\n"
                                        "Icon=lexamore-screensaver\n"
                                        "Terminal=false\n"
                                        "NoDisplay=true\n"
                                        "X-GNOME-Autostart-enabled=true\n")
                             .arg(platform::desktopExecValue(program), platform::desktopStringValue(program));
    if (!replaceEntry(path, text.toUtf8()))
        return {AutostartResult::Failed, {}, {}, {}};
    return {AutostartResult::Written, {}, {}, {}};
}

// Unlike writeIdleAutostart, a missing entry or something else at the name yields Kept here, with
// no warning, because followMoved returns the default for anything that is not an entry.
AutostartOutcome followMovedInstall(const QString &path, const QString &installFolder, const QString &program)
{
    return followMoved(path, lookAt(path), installFolder, program);
}

} // namespace setup
