#pragma once

#include "screensaver/startup/RandomPick.h"
#include "screensaver/startup/SaverContext.h"

#include "store/settings/ThemesIni.h"

#include <QString>
#include <QStringList>

namespace saver {

// Everything the saver takes from themes.ini and config.ini, with the saver's
// own defaults. Read once when the saver window is made; only the colour
// scheme is read again, by ReadScheme, when the scheme changes.
class SaverSettings
{
public:
    explicit SaverSettings(const SaverContext &context, RandomPick random = systemRandomPick);

    // Fills every value below, the scheme and the vocabulary of this run.
    void ReadSettings();
    // Fills the picture values alone (ShowPict to PictCounter); draws nothing.
    // Gives themes.ini's main section, which the rest is read from.
    store::SaverThemes ReadPictureSettings();
    // Reads Scheme from the named section of themes.ini anew.
    void ReadScheme(const QString &name);
    // Sets VocabularyPath to one entry of the list drawn at random (empty when
    // the list names none).
    void PickVocabulary(const QString &activeBDList);
    // A scheme name drawn from SchemeList, or "default" when the list is empty.
    QString RandomSchemeName() const;

    QString themesFile() const;
    QString configFile() const;

    // themes.ini, section main. ShowPict ends up false when no picture is found.
    bool ShowPict = true;
    int ChangePictAfter = 0;
    QString PathToPic;             // without a trailing '/'
    int UseSchemeMode = 1;         // 0: CurScheme; otherwise drawn at random (2: for every word)
    QStringList SchemeList;
    QString CurScheme;
    QStringList PictureList;       // names only, in listing order
    int PictCounter = 0;           // 1 when pictures were asked for

    // The scheme in use; colours are Windows colour values (0x00BBGGRR).
    store::TColorScheme Scheme = store::SaverSchemeDefaults;

    // config.ini, section main.
    int WaitInterval = 2000;       // milliseconds
    int SayText = 0;
    QString VocabularyPath;        // the vocabulary file of this run, empty for none
    QString CurVoice;
    QString Font1 = QStringLiteral("Verdana");
    QString Font2 = QStringLiteral("Verdana");

private:
    QString m_installFolder;
    QString m_dataFolder;
    RandomPick m_random;
};

} // namespace saver
