#pragma once

#include "store/settings/ConfigIni.h"
#include "store/settings/ThemesIni.h"

#include <QString>

namespace configurator {

// Writes config.ini, then themes.ini, of the data folder, key by key, and
// stops at the first write that fails. Returns the full path of the file that
// could not be written, or the empty text when everything was written.
QString SaveSettings(const QString &dataFolder, const store::ConfiguratorConfigSave &config,
                     const store::ConfiguratorThemesSave &themes);

// "Unable to write to <file>".
QString unableToWriteText(const QString &file);

} // namespace configurator
