#include "screensaver/run/SaverApplication.h"

#include <cstdlib>

namespace saver {

SaverApplication::SaverApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool SaverApplication::notify(QObject *receiver, QEvent *event)
{
    return runGuarded([&] { return QApplication::notify(receiver, event); });
}

void AppException()
{
    // _Exit runs no destructor and no exit handler, so that nothing of the
    // run (vocabulary, settings) is written on the way out; the system
    // releases the file handles, the grabs and the single-instance lock.
    std::_Exit(1);
}

} // namespace saver
