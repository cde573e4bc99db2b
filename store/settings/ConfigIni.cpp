#include "store/settings/ConfigIni.h"

#include "store/folders/DataFolders.h"

#include "platform/IniFile.h"

namespace store {

namespace {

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
    c.activeBDList = ini.readString(Main, key(config::ActiveBDList), c.activeBDList);
    if (speechEngineExists) {
        ConfiguratorConfig::Speech s;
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
    c.sayText = ini.readProfileInt(Main, key(config::SayText), 0) != 0;
    return c;
}

bool writeActiveBDList(const QString &configIni, const QString &list)
{
    return platform::IniFile(configIni).writeString(Main, key(config::ActiveBDList), list);
}

bool writeSayText(const QString &configIni, int sayText)
{
    return platform::IniFile(configIni).writeInteger(Main, key(config::SayText), sayText);
}

bool writeCurVoice(const QString &configIni, const QString &voice)
{
    return platform::IniFile(configIni).writeString(Main, key(config::CurVoice), voice);
}

bool writeConfiguratorConfig(const QString &configIni, const ConfiguratorConfigSave &values)
{
    platform::IniFile ini(configIni);
    const auto writeIfGiven = [&](const char *name, const std::optional<QString> &value) {
        return !value || ini.writeString(Main, key(name), *value);
    };
    return ini.writeInteger(Main, key(config::WaitInterval), values.waitInterval)
        && ini.writeInteger(Main, key(config::SayText), values.sayText ? 1 : 0)
        && writeIfGiven(config::CurVoice, values.curVoice)
        && writeIfGiven(config::TestText, values.testText)
        && ini.writeString(Main, key(config::Font1), values.font1)
        && ini.writeString(Main, key(config::Font2), values.font2)
        && ini.writeString(Main, key(config::ActiveBDList), values.activeBDList);
}

} // namespace store
