#pragma once

#include <QString>

#include <sys/resource.h>

// Ways to make the file system refuse a write, for the tests of what the
// programs do then. A full tmpfs needs root (mount); a file-size limit needs
// nothing and is the stand-in where no mount is possible.
namespace refused {

// RLIMIT_FSIZE for this process (and every process it starts meanwhile),
// with SIGXFSZ ignored so that a write past it fails with EFBIG instead of
// killing the writer; both restored at the end of the object's life.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    struct rlimit m_saved;
    void (*m_savedHandler)(int);
};

// A small tmpfs mounted on a new folder, unmounted at the end. fill() takes
// every free byte (the files put there before keep theirs), makeRoom() gives
// them back.
class FullFileSystem
{
public:
    explicit FullFileSystem(const QString &folder);
    ~FullFileSystem();
    FullFileSystem(const FullFileSystem &) = delete;
    FullFileSystem &operator=(const FullFileSystem &) = delete;

    // False when the process may not mount (not root, no tmpfs): skip then.
    bool mounted() const { return m_mounted; }
    const QString &folder() const { return m_folder; }
    void fill();
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
};

// A folder the process cannot write in: mode 0555, or for root (whom modes
// do not stop) a read-only remount of a tmpfs mounted over it. The caller
// puts its files there before seal().
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    // Makes it read-only; false when that is not possible here.
    bool seal();
    const QString &folder() const { return m_folder; }

private:
    QString m_folder;
    bool m_mounted = false;
    bool m_sealed = false;
};

} // namespace refused
