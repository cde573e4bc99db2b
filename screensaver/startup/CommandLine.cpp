/*
 * Maps the upper-cased first argument to Configure, Preview or the saver itself.
 */
#include "screensaver/startup/CommandLine.h"

namespace saver {

SaverMode chooseSaverMode(const QString &firstArgument)
{
    // Only two characters are compared, so "/C:1234" still matches "/C".
    const QStringView head = QStringView(firstArgument).left(2);
    if (head == u"/C" || head == u"-C" || firstArgument.startsWith(u'C'))
        return SaverMode::Configure;
    if (head == u"/P" || head == u"-P" || firstArgument.startsWith(u'P'))
        return SaverMode::Preview;
    return SaverMode::Saver;
}

} // namespace saver
