#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Windows profile (INI) files: a default for every missing key, section and key
// names compared without regard to case, values read whole; a write changes the
// keys it names and keeps every other line of the file as it was. A missing
// file reads as all defaults and is created by a write (its folder never is);
// so does a file over the bound of a settings file (RegularFile.h), which a
// write never replaces.
// A write replaces the file atomically and reports failure to the caller,
// leaving the old file intact. Writers of one file, in any process, take turns:
// each holds an exclusive lock on a hidden lock file beside it
// (".<name>.lock") from its read to its replace, so that no writer's key is
// lost to another's; a writer waits at most five seconds for its turn
// (LockWait.h). Reads
// take no lock: they see the old file or the new one, never a part.
namespace platform {

class LockWait;

// What a section name is found by: the name without Unicode white space at
// either end, case folded. Two names with one key name one section, so a check
// that a new name is not taken compares these keys.
QString iniSectionKey(const QString &name);

// Several keys of one file changed by one rewrite: one lock, one read, one
// replace, the changes made in the order given.
class IniChanges
{
public:
    void setString(const QString &section, const QString &key, const QString &value);
    void setInteger(const QString &section, const QString &key, int value);
    void removeKey(const QString &section, const QString &key);

private:
    friend class IniFile;
    friend class KeptIniChanges;
    struct Change
    {
        QString section;
        QString key;
        std::optional<QString> value;   // none: remove the key
    };
    QList<Change> m_changes;
};

struct IniWriteResult
{
    enum class Status {
        Written,
        // A change whose text the file cannot hold (see writeString); the
        // changes before it were written, it and the later ones were not.
        ValueNotHeld,
        // The file could not be replaced (folder missing, file read-only,
        // the disk full, an I/O error, the file over the bound of a settings
        // file, another writer's turn not over within the wait): the file
        // is as it was.
        FileNotWritten,
    };
    Status status = Status::Written;
    QString section;   // for ValueNotHeld: the change that could not be held
    QString key;
    bool lockHeld = false;   // FileNotWritten because another writer's turn did not end
    bool refused = false;    // FileNotWritten because the file system refused the bytes
    QString reason = {};     // for FileNotWritten: the disk's refusal or the bound, else empty

    bool written() const { return status == Status::Written; }
    // Not written for a cause a later try may get past: it is kept.
    bool keptOut() const { return lockHeld || refused; }
};

class IniFile
{
public:
    // The file is read once, at the first lookup; reads answer from what was
    // read, writes go to disk at once (each write re-reads the file first, so
    // other writers' keys survive). An object made only to write never reads
    // the file twice.
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // A key present with an empty value reads as empty, not as the default.
    // As the profile functions do, one pair of matching quotes ("..." or
    // '...') around the whole value is dropped; writes store what they get.
    QString readString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The value exactly as it stands after the "=", blanks around it dropped
    // (for files that are not profiles, such as the registry's).
    QString readStoredString(const QString &section, const QString &key, const QString &defaultValue) const;

    // GetPrivateProfileInt: leading blanks skipped, an optional sign, then the
    // leading decimal digits ("12abc" = 12); a value with no digits reads as 0,
    // a missing or empty one gives the default.
    int readProfileInt(const QString &section, const QString &key, int defaultValue) const;

    // The INI class's ReadInteger: the whole (trimmed) value as a decimal number,
    // or hexadecimal with a leading 0x or $; anything else gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    bool hasKey(const QString &section, const QString &key) const;
    bool hasSection(const QString &section) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    // False also for a text that would change the file's structure: a line
    // break anywhere, "]" in the section name, "=" in the key name, a key name
    // that starts with "[", ";" or "#".
    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);
    // Deletes the key's line; true also when there was no such key.
    bool removeKey(const QString &section, const QString &key);

    // The changes in one rewrite of the file. A change the file cannot hold
    // stops them there: the changes before it are written, as single writes
    // in that order would have left them.
    IniWriteResult write(const IniChanges &changes);
    // The same within a wait that other writes may share.
    IniWriteResult write(const IniChanges &changes, const LockWait &wait);

    // The next lookup reads the file from disk again.
    void reload();

    // The file as read, parsed for lookups and changes (IniFile.cpp).
    struct Document;

private:
    const Document &document() const;

    QString m_path;
    mutable std::shared_ptr<const Document> m_document;   // the file as read, for lookups
};

// Writes a program must not lose: changes kept out of their file (another
// writer's turn past the wait, or a file system that refused the bytes: full,
// over a limit, an I/O error) are kept, per file, and written with the next
// write of that file through this object (before its own changes, in the same
// rewrite) or by writeKept() at the program's end. Changes that failed for
// another reason (a read-only file, one over the bound) are not kept.
class KeptIniChanges
{
public:
    IniWriteResult write(const QString &path, const IniChanges &changes);
    IniWriteResult write(const QString &path, const IniChanges &changes, const LockWait &wait);
    // Every file with kept changes once more, all within the one wait; the
    // files whose changes are still kept.
    QStringList writeKept(const LockWait &wait);

    bool isEmpty() const { return m_kept.isEmpty(); }
    // The keys kept for the file, each once, in the order of their changes.
    QStringList keptKeys(const QString &path) const;
    // Why the file's changes are kept: the last failed write's reason.
    QString keptReason(const QString &path) const { return m_reasons.value(path); }

private:
    QMap<QString, IniChanges> m_kept;
    QMap<QString, QString> m_reasons;
};

// One-shot forms of the profile functions (each call reads the file again).
QString getProfileString(const QString &file, const QString &section, const QString &key,
                         const QString &defaultValue);
int getProfileInt(const QString &file, const QString &section, const QString &key, int defaultValue);
bool writeProfileString(const QString &file, const QString &section, const QString &key,
                        const QString &value);

} // namespace platform
