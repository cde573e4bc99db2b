/*
 * Gives file dialogs Qt's own widgets only when LEXAMORE_QT_FILE_DIALOGS is exactly "1".
 */
#include "platform/FileDialog.h"

namespace platform {

QFileDialog::Options fileDialogOptions()
{
    if (qEnvironmentVariable("LEXAMORE_QT_FILE_DIALOGS") == QLatin1String("1"))
        return QFileDialog::DontUseNativeDialog;
    // With no flags set, Qt may show the desktop's native dialog.
    return {};
}

} // namespace platform
