#include "screensaver/startup/SaverSettings.h"

#include "platform/DirectoryListing.h"
#include "store/settings/ActiveVocabularyList.h"
#include "store/settings/ConfigIni.h"

#include <algorithm>
#include <climits>

namespace saver {

namespace {

const QString DefaultScheme = QStringLiteral("default");

// Pictures come from a named folder only; a relative one would be looked up in
// whatever folder the saver happens to run in. Only regular files are listed:
// a folder, FIFO or device named *.jpg is no picture.
QStringList pictureNames(const QString &folder)
{
    QStringList names;
    if (!folder.startsWith(u'/'))
        return names;
    for (const platform::DirectoryEntry &entry : platform::listDirectory(folder, QStringLiteral("*.jpg"))) {
        if (entry.isFile)
            names.append(entry.name);
    }
    return names;
}

} // namespace

SaverSettings::SaverSettings(const SaverContext &context, RandomPick random)
    : m_installFolder(context.InstallFolder)
    , m_dataFolder(context.DataFolder)
    , m_random(std::move(random))
{
}

QString SaverSettings::themesFile() const
{
    return store::themesIniPath(m_dataFolder);
}

QString SaverSettings::configFile() const
{
    return store::configIniPath(m_dataFolder);
}

void SaverSettings::ReadSettings()
{
    const store::SaverThemes themes = ReadPictureSettings();
    UseSchemeMode = themes.useSchemeMode;
    SchemeList = themes.schemeList;
    CurScheme = themes.curScheme;

    ReadScheme(UseSchemeMode == 0 ? CurScheme : RandomSchemeName());

    const store::SaverConfig config = store::readSaverConfig(configFile());
    // Computed wide: a huge value must not overflow into a negative interval.
    // A hand-edited value under 1 would stop the timer on the first pair for
    // good: it counts as 1, the least the Configurator offers.
    WaitInterval = int(std::clamp<qint64>(qint64(config.waitInterval) * 1000, 1000, INT_MAX));
    SayText = config.sayText;
    PickVocabulary(config.activeBDList);
    CurVoice = config.curVoice;
    Font1 = config.font1;
    Font2 = config.font2;
}

store::SaverThemes SaverSettings::ReadPictureSettings()
{
    store::SaverThemes themes = store::readSaverThemes(themesFile(), m_installFolder);
    ShowPict = themes.showPict;
    ChangePictAfter = themes.changePictAfter;
    PathToPic = themes.pathToPic;
    PictureList.clear();
    PictCounter = 0;
    if (ShowPict) {
        PictCounter = 1;
        PictureList = pictureNames(PathToPic);
        if (PictureList.isEmpty())
            ShowPict = false;
        else if (PictureList.size() == 1)
            ChangePictAfter = 0;
    }
    if (!ShowPict)
        ChangePictAfter = 0;
    return themes;
}

void SaverSettings::ReadScheme(const QString &name)
{
    Scheme = store::readSaverScheme(themesFile(), name);
}

QString SaverSettings::RandomSchemeName() const
{
    // The Configurator writes an empty list when it had no scheme to show; the
    // name that stands in for a missing list applies then.
    if (SchemeList.isEmpty())
        return DefaultScheme;
    return SchemeList.at(m_random(int(SchemeList.size())));
}

void SaverSettings::PickVocabulary(const QString &activeBDList)
{
    VocabularyPath.clear();
    const QStringList entries = store::splitActiveList(activeBDList);
    if (entries.isEmpty())
        return;
    VocabularyPath = store::vocabularyFilePath(m_dataFolder, entries.at(m_random(int(entries.size()))));
}

} // namespace saver
