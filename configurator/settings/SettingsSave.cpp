#include "configurator/settings/SettingsSave.h"

namespace configurator {

QString SaveSettings(const QString &dataFolder, const store::ConfiguratorConfigSave &config,
                     const store::ConfiguratorThemesSave &themes)
{
    const QString configIni = store::configIniPath(dataFolder);
    if (!store::writeConfiguratorConfig(configIni, config))
        return configIni;
    const QString themesIni = store::themesIniPath(dataFolder);
    if (!store::writeConfiguratorThemes(themesIni, themes))
        return themesIni;
    return {};
}

QString unableToWriteText(const QString &file)
{
    return QStringLiteral("Unable to write to %1").arg(file);
}

} // namespace configurator
