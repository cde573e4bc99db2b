#pragma once

#include <QString>

namespace saver {

enum class SaverMode { Configure, Preview, Saver };

// The mode for the upper-cased first argument. A single leading letter is
// enough, as the desktop's own switches may carry suffixes ("/C:1234").
SaverMode chooseSaverMode(const QString &firstArgument);

} // namespace saver
