#pragma once

#include "platform/IniFile.h"

#include <QString>

#include <optional>

// config.ini, section "main": the settings the programs share. Every program
// reads the keys it needs with its own defaults and rules; a save changes its
// keys in one rewrite and keeps the rest of the file (the last writer of a key
// wins).
// Section "BPanel" belongs to the panel and is not handled here.
namespace store {

namespace config {
inline constexpr char Section[] = "main";
inline constexpr char ActiveBDList[] = "ActiveBDList";
inline constexpr char WaitInterval[] = "WaitInterval";
inline constexpr char SayText[] = "SayText";
inline constexpr char CurVoice[] = "CurVoice";
inline constexpr char TestText[] = "TestText";
inline constexpr char Font1[] = "Font1";
inline constexpr char Font2[] = "Font2";
} // namespace config

// DataFolder + "config.ini".
QString configIniPath(const QString &dataFolder);

// Integers: the configurator and the screen saver also take hexadecimal (0x or
// $) and treat a value that is no number as missing; the panel and the wizard
// take the leading decimal digits. A key present with an empty value is the
// empty text, never the default.

// What the configurator reads when its window opens.
struct ConfiguratorConfig
{
    QString activeBDList;
    int waitInterval = 2;   // as stored; the spin edit brings it into 1 to 60

    // Read only when a speech engine exists.
    struct Speech
    {
        bool sayText = true;   // only 1 counts as on
        QString curVoice;
        QString testText = QStringLiteral("This is test Text");
    };
    std::optional<Speech> speech;

    QString font1 = QStringLiteral("Verdana");
    QString font2 = QStringLiteral("Verdana");
};
ConfiguratorConfig readConfiguratorConfig(const QString &configIni, bool speechEngineExists);

// What the screen saver reads at start (every key but TestText).
struct SaverConfig
{
    int waitInterval = 2;   // seconds; the saver's timer takes it times 1000
    int sayText = 0;        // any value but 0 starts the speech set-up
    QString activeBDList;
    QString curVoice;
    QString font1 = QStringLiteral("Verdana");
    QString font2 = QStringLiteral("Verdana");
};
SaverConfig readSaverConfig(const QString &configIni);

// What the panel reads at start.
struct PanelConfig
{
    QString activeBDList;
    QString curVoice;   // empty: no speech
    QString font1 = QStringLiteral("MS Shell Dlg");
    QString font2 = QStringLiteral("MS Shell Dlg");
};
PanelConfig readPanelConfig(const QString &configIni);

// What the wizard's speech and vocabulary pages read when they open.
struct WizardConfig
{
    QString activeBDList;
    QString curVoice;
    bool sayText = false;   // any value other than 0 counts as on
};
WizardConfig readWizardConfig(const QString &configIni);

// The wizard's vocabulary page: ActiveBDList alone.
platform::IniWriteResult writeActiveBDList(const QString &configIni, const QString &list);
// The screen saver's write-back when it closes; false when the file could not
// be written.
bool writeSayText(const QString &configIni, int sayText);
platform::IniWriteResult writeSayText(const QString &configIni, int sayText, const platform::LockWait &wait);
// The wizard's speech page: SayText ("1" or "0"), then CurVoice when a voice is
// given, in one rewrite.
platform::IniWriteResult writeWizardSpeech(const QString &configIni, bool sayText,
                                           const std::optional<QString> &curVoice);

// The configurator's save of section "main".
struct ConfiguratorConfigSave
{
    int waitInterval = 2;
    bool sayText = false;
    // None: the key is left as the file holds it (without a speech engine the
    // configurator never read it, so it has nothing of its own to write).
    std::optional<QString> curVoice;
    std::optional<QString> testText;
    QString font1;
    QString font2;
    QString activeBDList;
};
// Writes WaitInterval, SayText, CurVoice, TestText, Font1, Font2, ActiveBDList
// in this order in one rewrite of the file; a value the file cannot hold stops
// the keys there (those before it are written).
platform::IniWriteResult writeConfiguratorConfig(const QString &configIni, const ConfiguratorConfigSave &values);

} // namespace store
