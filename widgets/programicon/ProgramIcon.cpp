/*
 * Finds a program's icon. A theme icon of that name wins. Otherwise the name plus .svg in the
 * folder is used, but only if it is a regular file. Anything else gives a null icon.
 */
#include "widgets/programicon/ProgramIcon.h"

#include "platform/SystemInfo.h"

#include <QFileInfo>

namespace widgets {

QIcon programIcon(const QString &name)
{
    return programIcon(name, platform::programFolder() + QStringLiteral("icons/"));
}

QIcon programIcon(const QString &name, const QString &iconFolder)
{
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    const QString file = iconFolder + name + QStringLiteral(".svg");
    if (QFileInfo(file).isFile())
        return QIcon(file);
    return {};
}

} // namespace widgets
