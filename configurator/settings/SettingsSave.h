#pragma once

#include "store/settings/ConfigIni.h"
#include "store/settings/ThemesIni.h"

#include "platform/IniFile.h"

#include <QString>

namespace configurator {

struct SaveResult
{
    QString file;   // the full path of the file not (wholly) written; empty when all was
    platform::IniWriteResult write;

    bool saved() const { return file.isEmpty(); }
};

// Writes config.ini, then themes.ini, of the data folder, each in one rewrite,
// and stops at the first that fails.
SaveResult SaveSettings(const QString &dataFolder, const store::ConfiguratorConfigSave &config,
                        const store::ConfiguratorThemesSave &themes);

} // namespace configurator
