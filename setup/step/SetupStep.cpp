#include "setup/step/SetupStep.h"

#include "setup/step/IdleAutostart.h"

#include "platform/DirectoryListing.h"
#include "platform/FileReplace.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "store/settings/ActiveVocabularyList.h"
#include "store/settings/ConfigIni.h"
#include "store/folders/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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
    if (!platform::writeRegistryString(QLatin1String(store::names::SaverKey),
                                       QLatin1String(store::names::DataPathValue), folders.installFolder))
        report.errors.append(QStringLiteral("Cannot write %1").arg(platform::registryFilePath()));
    if (staging && !report.succeeded())
        return report;

    const AutostartResult autostart = writeIdleAutostart(folders.installFolder);
    report.idleAutostartWritten = autostart == AutostartResult::Written;
    if (autostart == AutostartResult::Failed)
        report.errors.append(QStringLiteral("Cannot write %1").arg(idleAutostartPath()));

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
