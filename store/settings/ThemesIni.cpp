/*
 * Reads and writes themes.ini for the configurator, the screen saver and the wizard. Readers open
 * the file with platform::IniFile and give every key a default. Scheme sections are read and
 * written through the SchemeKeys table, and ThemeList is split by parseThemeList and rebuilt by
 * joinThemeList. Names meet sections through platform::iniSectionKey, which refuses the file's own
 * section and keeps two listed names from sharing one. writeConfiguratorThemes gathers all keys
 * into one IniChanges for a single rewrite.
 */
#include "store/settings/ThemesIni.h"

#include "store/folders/DataFolders.h"

#include "platform/IniFile.h"

#include <QSet>

namespace store {

namespace {

const QString Main = QLatin1String(themes::Section);

QString key(const char *name)
{
    return QLatin1String(name);
}

QString defaultPictureFolder(const QString &installFolder)
{
    return installFolder + QLatin1String(names::PictureFolder);
}

// Pairs each key name with the TColorScheme member it fills, so reading and writing a scheme walk
// the same list in record order and cannot disagree on a key.
struct SchemeKey
{
    const char *name;
    int TColorScheme::*field;
};

constexpr SchemeKey SchemeKeys[] = {
    {"Alfa", &TColorScheme::Alfa},
    {"ScreenColor", &TColorScheme::ScreenColor},
    {"BgColor1", &TColorScheme::BgColor1},
    {"BgColor2", &TColorScheme::BgColor2},
    {"TextColor1", &TColorScheme::TextColor1},
    {"TextColor2", &TColorScheme::TextColor2},
};

TColorScheme readScheme(const platform::IniFile &ini, const QString &name, const TColorScheme &defaults)
{
    TColorScheme scheme;
    for (const SchemeKey &k : SchemeKeys)
        scheme.*k.field = ini.readInteger(name, key(k.name), defaults.*k.field);
    return scheme;
}

} // namespace

QString themesIniPath(const QString &dataFolder)
{
    return dataFolder + QLatin1String(names::ThemesIni);
}

bool canHoldSchemeName(const QString &name)
{
    for (QChar c : name) {
        if (c == u']' || c == u'[' || c == u';' || c == u'\n' || c == u'\r')
            return false;
    }
    // Checked after the characters, so "Main" or " main " is refused too, because iniSectionKey
    // makes them the same key as "main".
    return !isOwnSectionName(name);
}

bool isOwnSectionName(const QString &name)
{
    return platform::iniSectionKey(name) == platform::iniSectionKey(Main);
}

QStringList parseThemeList(const QString &value)
{
    QStringList names = value.split(u';');
    // split gives one item more than there are ";", so an empty value gives one empty item and
    // ends with none, and "a;b" ends with "a" alone.
    names.removeLast();   // the text after the last ";"
    // Filtering keeps the order of the rest: "x;[y];z;" splits to x, [y], z and an empty item,
    // then ends as x, z.
    names.removeIf([](const QString &name) { return !canHoldSchemeName(name); });
    return names;
}

QString joinThemeList(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + u';';
    return text;
}

TColorScheme readColorScheme(const QString &themesIni, const QString &name, const TColorScheme &defaults)
{
    return readScheme(platform::IniFile(themesIni), name, defaults);
}

ConfiguratorThemes readConfiguratorThemes(const QString &themesIni, const QString &installFolder)
{
    const platform::IniFile ini(themesIni);
    ConfiguratorThemes t;
    t.showPict = ini.readInteger(Main, key(themes::ShowPict), 1) == 1;
    // The default picture folder depends on the install folder, so it is built for each call.
    t.pathToPic = ini.readString(Main, key(themes::PathToPic), defaultPictureFolder(installFolder));
    t.useSchemeMode = ini.readInteger(Main, key(themes::UseSchemeMode), t.useSchemeMode);
    t.changePictAfter = ini.readInteger(Main, key(themes::ChangePictAfter), t.changePictAfter);
    QSet<QString> sections;
    // A missing ThemeList reads as empty text, so the configurator starts with no schemes, unlike
    // the saver's "default;".
    for (const QString &name : parseThemeList(ini.readString(Main, key(themes::ThemeList), QString()))) {
        // The first name for a section wins: "Night;night;" keeps Night with its colours and puts
        // night in sameSectionNames.
        if (const QString section = platform::iniSectionKey(name); !sections.contains(section)) {
            sections.insert(section);
            t.schemeNames.append(name);
            t.schemes.append(readScheme(ini, name, ConfiguratorSchemeDefaults));
        } else {
            t.sameSectionNames.append(name);
        }
    }
    t.curScheme = ini.readString(Main, key(themes::CurScheme), t.curScheme);
    return t;
}

int configuratorSchemeIndex(const QStringList &schemeNames, const QString &curScheme)
{
    if (schemeNames.isEmpty())
        return -1;
    // An empty CurScheme goes straight to the first scheme; otherwise names compare by section
    // key, so "night " finds "Night".
    if (curScheme.isEmpty())
        return 0;
    const QString section = platform::iniSectionKey(curScheme);
    for (qsizetype i = 0; i < schemeNames.size(); ++i) {
        if (platform::iniSectionKey(schemeNames[i]) == section)
            return int(i);
    }
    // A CurScheme that matches no listed name also gives the first scheme.
    return 0;
}

SaverThemes readSaverThemes(const QString &themesIni, const QString &installFolder)
{
    const platform::IniFile ini(themesIni);
    SaverThemes t;
    t.showPict = ini.readInteger(Main, key(themes::ShowPict), 1) == 1;
    if (t.showPict) {
        t.changePictAfter = ini.readInteger(Main, key(themes::ChangePictAfter), 0);
        t.pathToPic = ini.readString(Main, key(themes::PathToPic), defaultPictureFolder(installFolder));
    }
    t.useSchemeMode = ini.readInteger(Main, key(themes::UseSchemeMode), t.useSchemeMode);
    // Unlike the configurator's read, names that share a section are kept here; the default
    // "default;" parses to the single name "default", which matches the struct's curScheme.
    t.schemeList = parseThemeList(ini.readString(Main, key(themes::ThemeList), QStringLiteral("default;")));
    t.curScheme = ini.readString(Main, key(themes::CurScheme), t.curScheme);
    return t;
}

TColorScheme readSaverScheme(const QString &themesIni, const QString &name)
{
    return readColorScheme(themesIni, name, SaverSchemeDefaults);
}

QString readWizardPicturePath(const QString &themesIni, const QString &installFolder)
{
    return platform::IniFile(themesIni).readString(Main, key(themes::PathToPic),
                                                   defaultPictureFolder(installFolder));
}

platform::IniWriteResult writePathToPic(const QString &themesIni, const QString &path)
{
    platform::IniChanges changes;
    changes.setString(Main, key(themes::PathToPic), path);
    return platform::IniFile(themesIni).write(changes);
}

platform::IniWriteResult writeConfiguratorThemes(const QString &themesIni, const ConfiguratorThemesSave &values)
{
    platform::IniChanges changes;
    changes.setInteger(Main, key(themes::ShowPict), values.showPict ? 1 : 0);
    changes.setInteger(Main, key(themes::ChangePictAfter), values.changePictAfter);
    changes.setString(Main, key(themes::PathToPic), values.pathToPic);
    changes.setInteger(Main, key(themes::UseSchemeMode), values.useSchemeMode);
    changes.setString(Main, key(themes::CurScheme), values.curScheme);
    for (qsizetype i = 0; i < values.schemeNames.size(); ++i) {
        // A name past the end of schemes is written with the configurator's defaults, so every
        // listed name still gets all six keys.
        const TColorScheme scheme = i < values.schemes.size() ? values.schemes[i] : ConfiguratorSchemeDefaults;
        for (const SchemeKey &k : SchemeKeys)
            changes.setInteger(values.schemeNames[i], key(k.name), scheme.*k.field);
    }
    // ThemeList is set after the sections, so a scheme name the file cannot hold as a section
    // stops the write before the list would name it.
    changes.setString(Main, key(themes::ThemeList), joinThemeList(values.schemeNames));
    return platform::IniFile(themesIni).write(changes);
}

} // namespace store
