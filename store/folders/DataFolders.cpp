/*
 * Works out each program's install and data folders in two steps. currentFolderInputs gathers the
 * system facts into a FolderInputs: the platform family, the program folder, the registry's
 * AppData value, the shell's data home and the saver's DataPath value. folderRules then maps a
 * Program and those inputs to Folders without touching the system. programFolders chains the two
 * steps. The global IsWindowsNT is only refreshed by DetectWindowsNT, which currentFolderInputs
 * calls first.
 */
#include "store/folders/DataFolders.h"

#include "platform/Registry.h"
#include "platform/SystemInfo.h"


namespace store {

bool IsWindowsNT = false;

void DetectWindowsNT()
{
    IsWindowsNT = platform::platformId() == platform::PlatformWin32NT;
}

QString productFolderBelow(QString appData)
{
    if (!appData.endsWith(u'/'))
        appData += u'/';
    return appData + QLatin1String(names::ProductFolder);
}

QString GetAppDataFolder()
{
    QString folder;
    // When the key cannot be opened or has no AppData value, folder stays empty and the result is
    // "/Lexamore/".
    if (const auto key = platform::RegistryKey::openForRead(QLatin1String(platform::ShellFoldersKey)))
        folder = key->readString(QStringLiteral("AppData")).value_or(QString());
    return productFolderBelow(folder);
}

std::optional<QString> shellAppDataFolder()
{
    const QString folder = platform::userDataHome();
    // An empty answer counts as a failed call, so the panel and wizard fall back to the program
    // folder.
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

FolderInputs currentFolderInputs()
{
    // Refreshing the global first means each call sees the current platform family, including one
    // set for tests.
    DetectWindowsNT();
    FolderInputs inputs;
    inputs.isWindowsNT = IsWindowsNT;
    inputs.programFolder = platform::programFolder();
    inputs.appDataFolder = GetAppDataFolder();
    inputs.shellAppData = shellAppDataFolder();
    inputs.dataPathValue = platform::readRegistryString(QLatin1String(names::SaverKey),
                                                        QLatin1String(names::DataPathValue));
    return inputs;
}

Folders folderRules(Program program, const FolderInputs &inputs)
{
    Folders folders;
    switch (program) {
    case Program::Builder:
    case Program::Configurator:
        folders.installFolder = inputs.programFolder;
        // Outside the NT family the data lives in the program's own folder.
        folders.dataFolder = inputs.isWindowsNT ? inputs.appDataFolder : inputs.programFolder;
        break;
    case Program::ScreenSaver:
        // Taken unchanged: the saver appends file names to it directly.
        folders.installFolder = inputs.dataPathValue;
        folders.dataFolder = inputs.isWindowsNT ? inputs.appDataFolder : inputs.dataPathValue;
        break;
    case Program::Panel:
    case Program::Wizard:
        folders.installFolder = inputs.programFolder;
        // The same product folder as the other programs: Linux names compare
        // with regard to case, so the old lower-case spelling would be another folder.
        if (inputs.isWindowsNT && inputs.shellAppData)
            folders.dataFolder = productFolderBelow(*inputs.shellAppData);
        else
            folders.dataFolder = inputs.programFolder;
        break;
    }
    return folders;
}

Folders programFolders(Program program)
{
    return folderRules(program, currentFolderInputs());
}

} // namespace store
