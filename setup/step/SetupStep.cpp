#include "setup/step/SetupStep.h"

#include "setup/step/IdleAutostart.h"

#include "platform/DirectoryListing.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "store/settings/ActiveVocabularyList.h"
#include "store/settings/ConfigIni.h"
#include "store/folders/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

// Copied without ever replacing a file (the copy is made new, so nothing in
// its place is opened); the copy must be writable, since the saver and the
// panel mark learned words in place. Samples are small: read whole.
bool copyNew(const QString &from, const QString &to)
{
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return false;
    const platform::WholeFile sample = platform::readRegularFile(from);
    if (!sample.ok())
        return false;
    QFile copy(to);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (copy.write(sample.bytes) != sample.bytes.size() || !copy.flush()) {
        copy.remove();
        return false;
    }
    copy.close();
    return QFile::setPermissions(to, QFile::permissions(from) | QFile::ReadOwner | QFile::WriteOwner);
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
    const QString samples = folders.installFolder + QLatin1String(SampleFolder);
    const QString vocabularyFolder = folders.dataFolder + QLatin1String(store::names::VocabularyFolder);

    const QStringList sampleFiles = listVocabularyFiles(samples);
    if (sampleFiles.isEmpty())
        report.errors.append(QStringLiteral("No sample vocabularies in %1").arg(samples));
    report.firstSetUp = !isPresent(folders.dataFolder);
    if (!QDir().mkpath(vocabularyFolder)) {
        report.errors.append(QStringLiteral("Cannot create %1").arg(vocabularyFolder));
        return report;
    }

    for (const QString &file : sampleFiles) {
        const QString target = vocabularyFolder + file;
        if (isPresent(target))
            report.kept.append(file);
        else if (copyNew(samples + file, target))
            report.copied.append(file);
        else
            report.errors.append(QStringLiteral("Cannot copy %1 to %2").arg(samples + file, target));
    }

    // Only a first start gets a starter list; an existing config.ini is the
    // user's, even one without an ActiveBDList.
    const QString config = store::configIniPath(folders.dataFolder);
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
            report.errors.append(QStringLiteral("Cannot write %1").arg(config));
    }

    if (!platform::writeRegistryString(QLatin1String(store::names::SaverKey),
                                       QLatin1String(store::names::DataPathValue), folders.installFolder))
        report.errors.append(QStringLiteral("Cannot write %1").arg(platform::registryFilePath()));

    const AutostartResult autostart = writeIdleAutostart(folders.installFolder);
    report.idleAutostartWritten = autostart == AutostartResult::Written;
    if (autostart == AutostartResult::Failed)
        report.errors.append(QStringLiteral("Cannot write %1").arg(idleAutostartPath()));
    return report;
}

} // namespace setup
