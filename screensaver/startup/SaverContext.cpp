/*
 * Builds the start-up context, with folders from the screen saver's folder rules and the arguments
 * upper-cased in ASCII only.
 */
#include "screensaver/startup/SaverContext.h"

namespace saver {

QString upperAscii(const QString &text)
{
    QString upper = text;
    for (QChar &c : upper) {
        // Only a to z shift, so "ç" and "ß" stay as they are.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return upper;
}

SaverContext makeSaverContext(const QStringList &arguments, const store::FolderInputs &inputs)
{
    const store::Folders folders = store::folderRules(store::Program::ScreenSaver, inputs);
    SaverContext context;
    context.IsWindowsNT = inputs.isWindowsNT;
    context.InstallFolder = folders.installFolder;
    context.DataFolder = folders.dataFolder;
    // value() gives an empty string for a missing index, so a short command line leaves empty
    // arguments.
    context.FirstArgument = upperAscii(arguments.value(0));
    context.SecondArgument = upperAscii(arguments.value(1));
    return context;
}

} // namespace saver
