/*
 * Reads and writes section "main" of config.ini for the configurator, the screen saver, the panel
 * and the wizard. Each reader opens the file once through platform::IniFile and starts from its
 * struct's defaults. It passes each default to the read, so a missing key keeps it. Each writer
 * collects its keys in one IniChanges and hands them to a single IniFile::write, whose
 * IniWriteResult goes back to the caller.
 */
#include "store/settings/ConfigIni.h"

#include "store/folders/DataFolders.h"

#include "platform/IniFile.h"
#include "platform/LockWait.h"

namespace store {

namespace {

// Every read and change below goes to this one section; key() turns the header's Latin-1 key names
// into QString for the same calls.
const QString Main = QLatin1String(config::Section);

QString key(const char *name)
{
    return QLatin1String(name);
}

} // namespace

QString configIniPath(const QString &dataFolder)
{
    return dataFolder + QLatin1String(names::ConfigIni);
}

ConfiguratorConfig readConfiguratorConfig(const QString &configIni, bool speechEngineExists)
{
    const platform::IniFile ini(configIni);
    ConfiguratorConfig c;
    // The struct's own field is passed as the default, so a missing key leaves the empty list.
    c.activeBDList = ini.readString(Main, key(config::ActiveBDList), c.activeBDList);
    // Without a speech engine, speech stays empty and SayText, CurVoice and TestText are not read
    // at all.
    if (speechEngineExists) {
        ConfiguratorConfig::Speech s;
        // Compared with 1, so a stored 2 or -1 reads as off, while a missing key gives the default
        // 1 and on.
        s.sayText = ini.readInteger(Main, key(config::SayText), 1) == 1;
        s.curVoice = ini.readString(Main, key(config::CurVoice), s.curVoice);
        s.testText = ini.readString(Main, key(config::TestText), s.testText);
        c.speech = s;
    }
    c.waitInterval = ini.readInteger(Main, key(config::WaitInterval), c.waitInterval);
    c.font1 = ini.readString(Main, key(config::Font1), c.font1);
    c.font2 = ini.readString(Main, key(config::Font2), c.font2);
    return c;
}

SaverConfig readSaverConfig(const QString &configIni)
{
    const platform::IniFile ini(configIni);
    SaverConfig c;
    c.waitInterval = ini.readInteger(Main, key(config::WaitInterval), c.waitInterval);
    // Kept as the stored number; the default 0 leaves speech off when the key is missing.
    c.sayText = ini.readInteger(Main, key(config::SayText), c.sayText);
    c.activeBDList = ini.readString(Main, key(config::ActiveBDList), c.activeBDList);
    c.curVoice = ini.readString(Main, key(config::CurVoice), c.curVoice);
    c.font1 = ini.readString(Main, key(config::Font1), c.font1);
    c.font2 = ini.readString(Main, key(config::Font2), c.font2);
    return c;
}

PanelConfig readPanelConfig(const QString &configIni)
{
    const platform::IniFile ini(configIni);
    PanelConfig c;
    c.activeBDList = ini.readString(Main, key(config::ActiveBDList), c.activeBDList);
    c.curVoice = ini.readString(Main, key(config::CurVoice), c.curVoice);
    c.font1 = ini.readString(Main, key(config::Font1), c.font1);
    c.font2 = ini.readString(Main, key(config::Font2), c.font2);
    return c;
}

WizardConfig readWizardConfig(const QString &configIni)
{
    const platform::IniFile ini(configIni);
    WizardConfig c;
    c.activeBDList = ini.readString(Main, key(config::ActiveBDList), c.activeBDList);
    c.curVoice = ini.readString(Main, key(config::CurVoice), c.curVoice);
    // readProfileInt, not the readInteger the configurator and the saver use, is the wizard's
    // integer read; any non-zero result counts as on, and a missing key gives 0.
    c.sayText = ini.readProfileInt(Main, key(config::SayText), 0) != 0;
    return c;
}

platform::IniWriteResult writeActiveBDList(const QString &configIni, const QString &list)
{
    platform::IniChanges changes;
    changes.setString(Main, key(config::ActiveBDList), list);
    return platform::IniFile(configIni).write(changes);
}

bool writeSayText(const QString &configIni, int sayText)
{
    // This overload passes a default LockWait and keeps only whether the write happened, dropping
    // the rest of the result.
    return writeSayText(configIni, sayText, platform::LockWait()).written();
}

platform::IniWriteResult writeSayText(const QString &configIni, int sayText, const platform::LockWait &wait)
{
    platform::IniChanges changes;
    changes.setInteger(Main, key(config::SayText), sayText);
    return platform::IniFile(configIni).write(changes, wait);
}

platform::IniWriteResult writeWizardSpeech(const QString &configIni, bool sayText,
                                           const std::optional<QString> &curVoice)
{
    platform::IniChanges changes;
    // SayText goes in as the text "1" or "0" through setString, in the same IniChanges as
    // CurVoice, so both land in one rewrite.
    changes.setString(Main, key(config::SayText), sayText ? QStringLiteral("1") : QStringLiteral("0"));
    if (curVoice)
        changes.setString(Main, key(config::CurVoice), *curVoice);
    return platform::IniFile(configIni).write(changes);
}

platform::IniWriteResult writeConfiguratorConfig(const QString &configIni, const ConfiguratorConfigSave &values)
{
    platform::IniChanges changes;
    // A key whose optional is empty is never added to the changes, so the rewrite keeps whatever
    // the file holds for it.
    const auto setIfGiven = [&](const char *name, const std::optional<QString> &value) {
        if (value)
            changes.setString(Main, key(name), *value);
    };
    // The order of the set calls matters: if ActiveBDList came first, a list the file cannot hold
    // would keep every other key from being written.
    changes.setInteger(Main, key(config::WaitInterval), values.waitInterval);
    changes.setInteger(Main, key(config::SayText), values.sayText ? 1 : 0);
    setIfGiven(config::CurVoice, values.curVoice);
    setIfGiven(config::TestText, values.testText);
    changes.setString(Main, key(config::Font1), values.font1);
    changes.setString(Main, key(config::Font2), values.font2);
    changes.setString(Main, key(config::ActiveBDList), values.activeBDList);
    return platform::IniFile(configIni).write(changes);
}

} // namespace store
