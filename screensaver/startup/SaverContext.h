#pragma once

#include "store/folders/DataFolders.h"

#include <QString>
#include <QStringList>

namespace saver {

// The program-wide state that start-up fills in for every mode and that the
// saver window reads.
struct SaverContext
{
    bool IsWindowsNT = true;
    // The registry's DataPath taken unchanged; file names are appended to it
    // directly, so it ends in '/' when it is set. Empty when DataPath is missing.
    QString InstallFolder;
    QString DataFolder;
    // The first two command-line arguments with ASCII a-z upper-cased; a
    // missing argument is empty.
    QString FirstArgument;
    QString SecondArgument;
};

// Only the ASCII letters a to z change, whatever the locale.
QString upperAscii(const QString &text);

// arguments: the command line without the program name.
SaverContext makeSaverContext(const QStringList &arguments, const store::FolderInputs &inputs);

} // namespace saver
