#include "SaverSettings.h"

#include "platform/DirectoryListing.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <climits>

namespace saver {

namespace {

const QString Main = QStringLiteral("main");
const QString DefaultScheme = QStringLiteral("default");

// "a;b;c;" -> a, b, c: every text before a ';' is a name, untrimmed, an
// empty one too; text after the last ';' is not.
QStringList namesBeforeSemicolons(const QString &text)
{
    QStringList names = text.split(u';');
    names.removeLast();
    return names;
}

// Pictures come from a named folder only; a relative one would be looked up in
// whatever folder the saver happens to run in.
QStringList pictureNames(const QString &folder)
{
    QStringList names;
    if (!folder.startsWith(u'/'))
        return names;
    for (const platform::DirectoryEntry &entry : platform::listDirectory(folder, QStringLiteral("*.jpg")))
        names.append(entry.name);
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
    return m_dataFolder + QLatin1String(store::names::ThemesIni);
}

QString SaverSettings::configFile() const
{
    return m_dataFolder + QLatin1String(store::names::ConfigIni);
}

void SaverSettings::ReadSettings()
{
    const platform::IniFile themes(themesFile());
    ShowPict = themes.readInteger(Main, QStringLiteral("ShowPict"), 1);
    ChangePictAfter = 0;
    PictCounter = 0;
    PictureList.clear();
    if (ShowPict == 1) {
        ChangePictAfter = themes.readInteger(Main, QStringLiteral("ChangePictAfter"), 0);
        PictCounter = 1;
        PathToPic = themes.readString(Main, QStringLiteral("PathToPic"),
                                      m_installFolder + QLatin1String(store::names::PictureFolder));
        PictureList = pictureNames(PathToPic);
        if (PictureList.isEmpty())
            ShowPict = 0;
        else if (PictureList.size() == 1)
            ChangePictAfter = 0;
    }
    if (ShowPict == 0)
        ChangePictAfter = 0;
    UseSchemeMode = themes.readInteger(Main, QStringLiteral("UseSchemeMode"), 1);
    SchemeList = namesBeforeSemicolons(themes.readString(Main, QStringLiteral("ThemeList"), QStringLiteral("default;")));
    CurScheme = themes.readString(Main, QStringLiteral("CurScheme"), DefaultScheme);

    ReadScheme(UseSchemeMode == 0 ? CurScheme : RandomSchemeName());

    const platform::IniFile config(configFile());
    // Computed wide: a huge value must not overflow into a negative interval.
    const qint64 milliseconds = qint64(config.readInteger(Main, QStringLiteral("WaitInterval"), 2)) * 1000;
    WaitInterval = int(std::clamp<qint64>(milliseconds, INT_MIN, INT_MAX));
    SayText = config.readInteger(Main, QStringLiteral("SayText"), 0);
    PickVocabulary(config.readString(Main, QStringLiteral("ActiveBDList"), QString()));
    CurVoice = config.readString(Main, QStringLiteral("CurVoice"), QString());
    Font1 = config.readString(Main, QStringLiteral("Font1"), QStringLiteral("Verdana"));
    Font2 = config.readString(Main, QStringLiteral("Font2"), QStringLiteral("Verdana"));
}

void SaverSettings::ReadScheme(const QString &name)
{
    const platform::IniFile themes(themesFile());
    Alfa = themes.readInteger(name, QStringLiteral("Alfa"), 140);
    BgColor1 = themes.readInteger(name, QStringLiteral("BgColor1"), 16777215);
    BgColor2 = themes.readInteger(name, QStringLiteral("BgColor2"), 16777215);
    ScreenColor = themes.readInteger(name, QStringLiteral("ScreenColor"), 0);
    TextColor1 = themes.readInteger(name, QStringLiteral("TextColor1"), 0);
    TextColor2 = themes.readInteger(name, QStringLiteral("TextColor2"), 0);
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
    if (activeBDList.isEmpty() || activeBDList == QLatin1String(";"))
        return;
    const QStringList entries = namesBeforeSemicolons(activeBDList.mid(1));
    if (entries.isEmpty())
        return;
    QString entry = entries.at(m_random(int(entries.size())));
    // The stored list keeps the Windows separators of the file format.
    entry.replace(u'\\', u'/');
    VocabularyPath = m_dataFolder + QStringLiteral("Voc") + entry + QLatin1String(store::names::VocabularyExtension);
}

} // namespace saver
