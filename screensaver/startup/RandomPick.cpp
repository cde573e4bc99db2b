/*
 * Draws a uniform index below count from Qt's global generator.
 */
#include "screensaver/startup/RandomPick.h"

#include <QRandomGenerator>

namespace saver {

int systemRandomPick(int count)
{
    return int(QRandomGenerator::global()->bounded(quint32(count)));
}

} // namespace saver
