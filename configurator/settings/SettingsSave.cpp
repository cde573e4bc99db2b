/*
 * Saves both settings files in a fixed order, config.ini first, and returns the path and write
 * result of the first that fails, or an empty result, whose saved() is true, when both are
 * written.
 */
#include "configurator/settings/SettingsSave.h"

namespace configurator {

SaveResult SaveSettings(const QString &dataFolder, const store::ConfiguratorConfigSave &config,
                        const store::ConfiguratorThemesSave &themes)
{
    const QString configIni = store::configIniPath(dataFolder);
    if (const platform::IniWriteResult written = store::writeConfiguratorConfig(configIni, config); !written.written())
        return {configIni, written};
    const QString themesIni = store::themesIniPath(dataFolder);
    if (const platform::IniWriteResult written = store::writeConfiguratorThemes(themesIni, themes); !written.written())
        return {themesIni, written};
    return {};
}

} // namespace configurator
