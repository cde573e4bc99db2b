#pragma once

#include <QString>
#include <QStringList>

// The per-user part of installing: what the Windows installer did for each user.
// It only ever adds: a vocabulary or settings file that exists is left as it is.
namespace setup {

struct SetupFolders
{
    QString installFolder;   // ends in '/'; holds samples/ and becomes DataPath
    QString dataFolder;      // ends in '/'
};

struct SetupReport
{
    QStringList copied;        // sample paths below Voc/, e.g. "Travel/Spanish-English.lxdb"
    QStringList kept;          // samples the user has already
    bool configWritten = false;   // a starter config.ini
    bool configKept = false;      // the user's config.ini was there
    bool idleAutostartWritten = false;   // the screen saver on idle, from the next login
    bool firstSetUp = false;      // this run created the data folder (only ever whole)
    QString oldInstallFolder;     // the DataPath this run replaced, when it named another folder
    QStringList changed;          // what this run pointed at the current install, one line each
    QStringList warnings;         // what it found in the way and left, one line each
    QStringList errors;
    bool succeeded() const { return errors.isEmpty(); }
};

// The folder below the install folder that holds the sample vocabularies.
inline constexpr char SampleFolder[] = "samples/";

// The vocabulary files below a folder, as paths relative to it with '/', in the
// order the folder scans give (names without regard to case, each folder's
// content at its place); symbolic links to folders are not followed.
QStringList listVocabularyFiles(const QString &folder);

// Creates the data folder and Voc/, copies every missing sample, writes a
// starter config.ini when there is none, writes DataPath, and writes the
// autostart entry of the screen saver on idle when there is none. A missing
// data folder appears only when all of that succeeded. An install folder whose
// path holds "%" is refused before anything is written: the desktop's launcher
// (GLib's) cannot start a program there; so are user folders that have no
// text (platform::userFoldersProblem()).
//
// After a move of the install folder, the autostart entries this system wrote
// (the idle one, the panel's) and a PathToPic that name the old folder's
// programs or pictures, now gone, are pointed at this install.
//
// One set-up at a time for a user: a second one waits for the first to end
// (at most SetupLockWaitSeconds) and then finds the user set up.
inline constexpr int SetupLockWaitSeconds = 60;
SetupReport runSetup(const SetupFolders &folders);

} // namespace setup
