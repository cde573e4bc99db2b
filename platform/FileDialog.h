#pragma once

#include <QFileDialog>

// The common file and folder dialogs of every program.
namespace platform {

// The options every file and folder dialog starts from: the desktop's own
// dialog (GTK or KDE, through Qt's platform theme) wherever the desktop gives
// one, else Qt's. Tests that drive a dialog by its widgets set the environment
// variable LEXAMORE_QT_FILE_DIALOGS to 1 for Qt's own dialog everywhere.
QFileDialog::Options fileDialogOptions();

} // namespace platform
