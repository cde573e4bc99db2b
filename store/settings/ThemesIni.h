#pragma once

#include "platform/IniFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// themes.ini: the screen saver's look. Section "main" holds the picture
// settings and the scheme choice, and one section per colour scheme, named
// after it, holds a TColorScheme. Colours are Windows colour values
// (0x00BBGGRR) written in decimal. Read like config.ini: a default for every
// missing key, hexadecimal accepted, a value that is no number counts as
// missing.
namespace store {

namespace themes {
inline constexpr char Section[] = "main";
inline constexpr char ShowPict[] = "ShowPict";
inline constexpr char ChangePictAfter[] = "ChangePictAfter";
inline constexpr char PathToPic[] = "PathToPic";
inline constexpr char UseSchemeMode[] = "UseSchemeMode";
inline constexpr char CurScheme[] = "CurScheme";
inline constexpr char ThemeList[] = "ThemeList";
} // namespace themes

// DataFolder + "themes.ini".
QString themesIniPath(const QString &dataFolder);

// The six integers of a scheme section, in record order (also the order the
// configurator writes them).
struct TColorScheme
{
    int Alfa = 0;
    int ScreenColor = 0;
    int BgColor1 = 0;
    int BgColor2 = 0;
    int TextColor1 = 0;
    int TextColor2 = 0;

    friend bool operator==(const TColorScheme &, const TColorScheme &) = default;
};

// The configurator's defaults for a missing key, also the start of a scheme it
// creates: black screen and boxes, white text.
inline constexpr TColorScheme ConfiguratorSchemeDefaults{140, 0, 0, 0, 16777215, 16777215};
// The screen saver's: black screen, white boxes, black text and frames.
inline constexpr TColorScheme SaverSchemeDefaults{140, 0, 16777215, 16777215, 0, 0};

// Whether a scheme name can stand in ThemeList and name its own section: no
// ";" (it would split the list), no "[" or "]" (they would break the section
// header), no line break, and not the name of the section the file uses for
// itself (isOwnSectionName).
bool canHoldSchemeName(const QString &name);
// Whether the name finds section "main" (compared as sections are found,
// platform::iniSectionKey): a scheme of that name would write its colours
// among the file's own keys.
bool isOwnSectionName(const QString &name);

// The names of ThemeList: the text up to each ";" in turn, untrimmed (two ";"
// in a row give an empty name); text after the last ";" is no name. A name
// that canHoldSchemeName refuses is left out (its section stays in the file,
// unused), so that a hand-edited list cannot make every save fail.
QStringList parseThemeList(const QString &value);
// Every name followed by ";".
QString joinThemeList(const QStringList &names);

// A scheme section read with the given defaults; a missing section reads as
// the defaults.
TColorScheme readColorScheme(const QString &themesIni, const QString &name, const TColorScheme &defaults);

// What the configurator's colour scheme page reads when its window opens.
struct ConfiguratorThemes
{
    bool showPict = true;    // only 1 counts as on
    QString pathToPic;       // default InstallFolder + "pictures"
    int useSchemeMode = 1;   // as stored
    int changePictAfter = 0; // as stored; the spin edit brings it into 0 to 100
    QStringList schemeNames;
    QList<TColorScheme> schemes;   // one per name, same index
    QString curScheme;             // default empty
    // Listed names that find the section of a name before them (they differ
    // only in case or in white space at an end): left out, so that two
    // schemes never share one section's colours.
    QStringList sameSectionNames;
};
ConfiguratorThemes readConfiguratorThemes(const QString &themesIni, const QString &installFolder);

// The scheme the configurator shows: an empty CurScheme or one that names no
// listed scheme gives the first; names compare as the file finds sections
// (platform::iniSectionKey: case and white space at the ends ignored), the
// scheme the screen saver reads for it. -1 for an empty list.
int configuratorSchemeIndex(const QStringList &schemeNames, const QString &curScheme);

// What the screen saver reads from section "main" at start.
struct SaverThemes
{
    bool showPict = true;      // only 1 counts as on
    // Read only when pictures are on; otherwise 0 and empty.
    int changePictAfter = 0;
    QString pathToPic;         // default InstallFolder + "pictures"
    int useSchemeMode = 1;     // 0: CurScheme; any other value: chosen at random
    QStringList schemeList;    // ThemeList, default "default;"
    QString curScheme = QStringLiteral("default");
};
SaverThemes readSaverThemes(const QString &themesIni, const QString &installFolder);

// The screen saver's ReadScheme: the section read anew from the file, with the
// saver's defaults.
TColorScheme readSaverScheme(const QString &themesIni, const QString &name);

// The wizard's picture page: PathToPic with default InstallFolder + "pictures",
// and its single-key write.
QString readWizardPicturePath(const QString &themesIni, const QString &installFolder);
platform::IniWriteResult writePathToPic(const QString &themesIni, const QString &path);

// The configurator's save of themes.ini, after config.ini.
struct ConfiguratorThemesSave
{
    bool showPict = true;
    int changePictAfter = 0;
    QString pathToPic;
    int useSchemeMode = 1;   // -1 when no choice is selected
    QString curScheme;
    QStringList schemeNames;
    QList<TColorScheme> schemes;   // one per name, same index
};
// Writes ShowPict, ChangePictAfter, PathToPic, UseSchemeMode, CurScheme, then
// each scheme's section in list order (its six keys in record order), then
// ThemeList, in one rewrite of the file; a value the file cannot hold stops the
// keys there (those before it are written). Sections of schemes no longer
// listed stay in the file.
platform::IniWriteResult writeConfiguratorThemes(const QString &themesIni, const ConfiguratorThemesSave &values);

} // namespace store
