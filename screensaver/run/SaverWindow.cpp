#include "screensaver/run/SaverWindow.h"

#include "screensaver/run/TForm1.h"

#include <QApplication>
#include <QFontDatabase>

#include <thread>

namespace saver {

int runSaverWindow(const SaverContext &context, FirstPictureAhead *ahead)
{
    // The window's close ends the loop itself, after its write-backs; a
    // message box closed during the set-up must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The system's fonts are read beside the set-up's work on the vocabulary
    // and the picture, which needs none of them: the word box's font fitting
    // then finds them read. The font database may be used from any thread.
    std::jthread fonts([] { QFontDatabase::families(); });
    TForm1 form(context);
    form.FormCreate(ahead);
    fonts.join();
    if (form.closeRequested()) {
        form.FormClose();
        return 0;
    }
    form.showSaver();
    QApplication::exec();
    return 0;
}

} // namespace saver
