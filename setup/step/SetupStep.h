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
// (GLib's) cannot start a program there.
SetupReport runSetup(const SetupFolders &folders);

} // namespace setup
