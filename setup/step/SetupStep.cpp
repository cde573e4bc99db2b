#include "setup/step/SetupStep.h"

#include "setup/step/IdleAutostart.h"

#include "platform/DirectoryListing.h"
#include "platform/FileReplace.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "store/settings/ActiveVocabularyList.h"
#include "store/settings/ConfigIni.h"
#include "store/settings/ThemesIni.h"
#include "store/folders/DataFolders.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include <sys/stat.h>

namespace setup {

namespace {

void collectVocabularyFiles(const QString &folder, const QString &prefix, QStringList &files)
{
    const QString extension = QLatin1String(store::names::VocabularyExtension);
    for (const platform::DirectoryEntry &entry : platform::listDirectory(folder)) {
        if (entry.isFolder) {
            if (!entry.isSymLink)
                collectVocabularyFiles(folder + entry.name + u'/', prefix + entry.name + u'/', files);
        } else if (entry.name.endsWith(extension, Qt::CaseInsensitive)) {
            files.append(prefix + entry.name);
        }
    }
}

// A dangling link counts as present: it is the user's, not ours to replace.
bool isPresent(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Copied without ever replacing a file (the copy is put in place only where
// no name stands, so nothing in its place is opened); the copy must be
// writable, since the saver and the panel mark learned words in place.
// Samples are small: read whole.
bool copyNew(const QString &from, const QString &to)
{
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    const platform::WholeFile sample = platform::readRegularFile(from);
    if (!sample.ok())
        return false;
    struct stat status;
    const int mode = ::stat(QFile::encodeName(from).constData(), &status) == 0 ? int(status.st_mode & 0777) : 0644;
    return platform::replaceFile(to, sample.bytes, platform::ReplaceMode::CreateOnly, mode | S_IRUSR | S_IWUSR).ok();
}

// The mode mkdir gives a new folder, so that the data folder looks as if it
// had been made in place (QTemporaryDir makes its folder for the owner alone).
bool giveDefaultFolderMode(const QString &folder)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::chmod(QFile::encodeName(folder).constData(), 0777 & ~mask) == 0;
}

QString refusedInstallFolderText(const QString &installFolder)
{
    if (!installFolder.contains(u'%'))
        return {};
    return QStringLiteral("Lexamore Tutor cannot be set up from \"%1\": the desktop's menus cannot start programs from "
                          "a folder whose path holds \"%\". Move it to a folder without it.")
        .arg(installFolder);
}

// Waits for another set-up of this user to end. A lock that cannot be made
// at all (no runtime folder) leaves the set-up unguarded, as before.
bool waitForSetupLock(std::optional<platform::SingleInstanceLock> &lock, QString &lockFile)
{
    const QDeadlineTimer deadline{std::chrono::seconds(SetupLockWaitSeconds)};
    for (;;) {
        lock.emplace(QStringLiteral("LexamoreSetup"));
        if (!lock->alreadyRunning())
            return true;
        lockFile = lock->lockFilePath();
        lock.reset();
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

// A PathToPic that names the pictures of an install folder that is gone (the
// wizard's default) follows the install; a folder of the user's stays.
void followMovedPictures(const QString &themesIni, const QString &installFolder, const QStringList &oldFolders,
                         SetupReport &report)
{
    if (platform::pathKind(themesIni) != platform::PathKind::RegularFile)
        return;
    const QString pictures = QLatin1String(store::names::PictureFolder);
    QString stored = store::readWizardPicturePath(themesIni, installFolder);
    while (stored.size() > 1 && stored.endsWith(u'/'))
        stored.chop(1);
    if (!oldFolders.contains(QFileInfo(stored).absolutePath() + u'/') || QFileInfo(stored).fileName() != pictures
        || QFileInfo(stored).exists() || !QFileInfo(installFolder + pictures).isDir())
        return;
    if (store::writePathToPic(themesIni, installFolder + pictures).written())
        report.changed.append(QStringLiteral("PathToPic in %1 now names %2 (it named %3, which is gone)")
                                  .arg(themesIni, installFolder + pictures, stored));
    else
        report.errors.append(QStringLiteral("Cannot write %1").arg(themesIni));
}

} // namespace

QStringList listVocabularyFiles(const QString &folder)
{
    QStringList files;
    collectVocabularyFiles(folder.endsWith(u'/') ? folder : folder + u'/', QString(), files);
    return files;
}

SetupReport runSetup(const SetupFolders &folders)
{
    SetupReport report;
    // Checked before anything is written: the idle entry would name a program
    // that the desktop's launcher cannot start.
    if (const QString refused = refusedInstallFolderText(folders.installFolder); !refused.isEmpty()) {
        report.errors.append(refused);
        return report;
    }
    // Named below a folder where nothing can be made: refused with the reason.
    if (const QString problem = platform::userFoldersProblem(); !problem.isEmpty()) {
        report.errors.append(problem);
        return report;
    }
    // A double click on the menu entry, or two start.sh: the second set-up
    // waits, and then finds the user set up (and shows no second wizard).
    std::optional<platform::SingleInstanceLock> lock;
    if (QString lockFile; !waitForSetupLock(lock, lockFile)) {
        report.errors.append(QStringLiteral("Another set-up of Lexamore Tutor for you has been running for %1 seconds "
                                            "(it holds %2): try again once it has ended.")
                                 .arg(SetupLockWaitSeconds)
                                 .arg(lockFile));
        return report;
    }
    const QString samples = folders.installFolder + QLatin1String(SampleFolder);
    const QString vocabularyName = QLatin1String(store::names::VocabularyFolder);

    const QStringList sampleFiles = listVocabularyFiles(samples);
    if (sampleFiles.isEmpty())
        report.errors.append(QStringLiteral("No sample vocabularies in %1").arg(samples));

    // A first set-up fills a hidden folder beside the data folder and gives it
    // the data folder's name only once every step has succeeded: the data
    // folder is what tells a later run that the user is set up, so one that
    // fails part way leaves the next run a first set-up again.
    report.firstSetUp = !isPresent(folders.dataFolder);
    const QString dataFolderPath = QDir::cleanPath(folders.dataFolder);
    std::optional<QTemporaryDir> staging;
    QString work = folders.dataFolder;
    if (report.firstSetUp) {
        const QString parent = QFileInfo(dataFolderPath).absolutePath();
        if (QDir().mkpath(parent))
            staging.emplace(parent + QStringLiteral("/.") + QFileInfo(dataFolderPath).fileName()
                            + QStringLiteral("-setup-XXXXXX"));
        if (!staging || !staging->isValid()) {
            report.errors.append(QStringLiteral("Cannot create %1").arg(folders.dataFolder));
            return report;
        }
        work = staging->path() + u'/';
    }
    const QString vocabularyFolder = work + vocabularyName;
    if (!QDir().mkpath(vocabularyFolder)) {
        report.errors.append(QStringLiteral("Cannot create %1").arg(folders.dataFolder + vocabularyName));
        return report;
    }

    for (const QString &file : sampleFiles) {
        const QString target = vocabularyFolder + file;
        if (isPresent(target))
            report.kept.append(file);
        else if (copyNew(samples + file, target))
            report.copied.append(file);
        else
            report.errors.append(
                QStringLiteral("Cannot copy %1 to %2").arg(samples + file, folders.dataFolder + vocabularyName + file));
    }

    // Only a first start gets a starter list; an existing config.ini is the
    // user's, even one without an ActiveBDList.
    const QString config = store::configIniPath(work);
    report.configKept = isPresent(config);
    if (!report.configKept && !sampleFiles.isEmpty()) {
        const qsizetype extensionLength = qsizetype(qstrlen(store::names::VocabularyExtension));
        store::ActiveListBuilder list;
        for (const QString &file : sampleFiles)
            if (isPresent(vocabularyFolder + file))
                list.add(file.chopped(extensionLength));
        if (store::writeActiveBDList(config, list.text()).written())
            report.configWritten = true;
        else
            report.errors.append(QStringLiteral("Cannot write %1").arg(store::configIniPath(folders.dataFolder)));
    }

    // A first set-up that failed so far writes nothing outside the data folder:
    // no idle entry that would start the saver for a user who is not set up.
    if (staging && !report.succeeded())
        return report;
    const QString saverKey = QLatin1String(store::names::SaverKey);
    const QString dataPathValue = QLatin1String(store::names::DataPathValue);
    QStringList oldFolders;   // install folders this user was set up from before, now elsewhere
    if (const QString old = platform::readRegistryString(saverKey, dataPathValue);
        !old.isEmpty() && old != folders.installFolder) {
        report.oldInstallFolder = old;
        oldFolders.append(old);
    }
    if (!platform::writeRegistryString(saverKey, dataPathValue, folders.installFolder))
        report.errors.append(QStringLiteral("Cannot write %1").arg(platform::registryFilePath()));
    if (staging && !report.succeeded())
        return report;

    const AutostartOutcome autostart = writeIdleAutostart(folders.installFolder);
    report.idleAutostartWritten = autostart.result == AutostartResult::Written;
    const AutostartOutcome panel = followMovedInstall(platform::panelAutostartFilePath(), folders.installFolder,
                                                      QLatin1String(store::names::Panel));
    for (const auto &[entry, outcome] : {std::pair{idleAutostartPath(), autostart},
                                         std::pair{platform::panelAutostartFilePath(), panel}}) {
        if (outcome.result == AutostartResult::Failed)
            report.errors.append(QStringLiteral("Cannot write %1").arg(entry));
        if (outcome.result == AutostartResult::NotAnEntry)
            report.warnings.append(QStringLiteral("%1 is no autostart entry (%2): left as it is, so the screen saver "
                                                  "does not come on when the computer is idle")
                                       .arg(entry, outcome.reason));
        if (outcome.result == AutostartResult::Moved) {
            report.changed.append(QStringLiteral("the autostart entry %1 now starts %2 (it started %3, which is gone)")
                                      .arg(entry, outcome.newProgram, outcome.oldProgram));
            oldFolders.append(QFileInfo(outcome.oldProgram).absolutePath() + u'/');
        }
    }
    if (!staging)
        followMovedPictures(store::themesIniPath(work), folders.installFolder, oldFolders, report);

    if (staging && report.succeeded()) {
        // The rename does not replace a data folder that another set-up made meanwhile.
        if (giveDefaultFolderMode(staging->path()) && QDir().rename(staging->path(), dataFolderPath))
            staging->setAutoRemove(false);
        else
            report.errors.append(QStringLiteral("Cannot create %1").arg(folders.dataFolder));
    }
    return report;
}

} // namespace setup
