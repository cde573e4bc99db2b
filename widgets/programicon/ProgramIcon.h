#pragma once

#include <QIcon>
#include <QString>

namespace widgets {

// The icon of one of the programs (lexamore-screensaver, lexamore-panel, ...):
// the icon theme's when the theme has it, otherwise the SVG installed beside
// the programs (<program folder>/icons/<name>.svg), so that windows and the
// tray show it also where the prefix's icon theme is not on XDG_DATA_DIRS.
// A null icon when neither exists.
QIcon programIcon(const QString &name);

// The same with the folder that holds the SVG files given, ending in '/'.
QIcon programIcon(const QString &name, const QString &iconFolder);

} // namespace widgets
