#include "screensaver/run/SaverWindow.h"

#include "screensaver/run/TForm1.h"

#include <QApplication>

namespace saver {

int runSaverWindow(const SaverContext &context, FirstPictureAhead *ahead, QThreadPool *fontThread)
{
    // The window's close ends the loop itself, after its write-backs; a
    // message box closed during the set-up must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    TForm1 form(context);
    form.FormCreate(ahead, fontThread);
    if (form.closeRequested()) {
        form.FormClose();
        return 0;
    }
    form.showSaver();
    QApplication::exec();
    return 0;
}

} // namespace saver
