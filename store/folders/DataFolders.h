#pragma once

#include <QString>

#include <optional>

// Where each program finds the shared data folder and its own install folder.
// Folder texts end in '/', the Linux form of the trailing backslash.
namespace store {

// Fixed names below the two folders, one spelling for all five programs.
namespace names {
inline constexpr char ConfigIni[] = "config.ini";
inline constexpr char ThemesIni[] = "themes.ini";
inline constexpr char VocabularyFolder[] = "Voc/";
inline constexpr char VocabularyExtension[] = ".lxdb";
inline constexpr char SqliteLibrary[] = "libsqlite3.so.0";
inline constexpr char Configurator[] = "Configurator";
inline constexpr char Builder[] = "LxVBuilder";
inline constexpr char Panel[] = "LxBackgroundPanel";
inline constexpr char Wizard[] = "LxWizard";
inline constexpr char ScreenSaver[] = "Lexamore_Tutor_Screensaver";
inline constexpr char PictureFolder[] = "pictures";
inline constexpr char HelpFile[] = "Lexamore Tutor Screensaver.chm";
inline constexpr char ProductFolder[] = "Lexamore/";
inline constexpr char SaverKey[] = "software\\LexamoreSS";
inline constexpr char DataPathValue[] = "DataPath";
} // namespace names

// Set by DetectWindowsNT: the platform reports the NT family.
extern bool IsWindowsNT;
void DetectWindowsNT();

// The application-data folder from the registry's Shell Folders key, followed
// by the product folder (builder, configurator, screen saver).
QString GetAppDataFolder();

// appData with a '/' unless it ends in one (the empty text gives "/"), then
// the product folder.
QString productFolderBelow(QString appData);

enum class Program { Builder, Configurator, ScreenSaver, Panel, Wizard };

struct Folders
{
    QString installFolder;
    QString dataFolder;
};

// What the folder rules depend on, gathered from the system by
// currentFolderInputs() or given by tests.
struct FolderInputs
{
    bool isWindowsNT = true;
    QString programFolder;                  // the running program's folder, ending in '/'
    QString appDataFolder;                  // GetAppDataFolder()
    std::optional<QString> shellAppData;    // the shell's answer; none when the call failed
    QString dataPathValue;                  // registry DataPath, taken unchanged
};

FolderInputs currentFolderInputs();
Folders folderRules(Program program, const FolderInputs &inputs);
Folders programFolders(Program program);   // folderRules over currentFolderInputs()

// The shell's application-data folder (SHGetFolderPath, CSIDL_APPDATA) without
// a trailing separator.
std::optional<QString> shellAppDataFolder();

} // namespace store
