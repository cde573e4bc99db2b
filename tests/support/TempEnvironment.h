#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <optional>

// A throw-away HOME with its own XDG folders, set in this process's
// environment for the lifetime of the object and restored afterwards.
// Tests never touch a user's real data.
class TempEnvironment
{
public:
    TempEnvironment();
    ~TempEnvironment();
    TempEnvironment(const TempEnvironment &) = delete;
    TempEnvironment &operator=(const TempEnvironment &) = delete;

    QString root() const { return m_dir.path(); }
    QString home() const;
    QString dataHome() const;    // XDG_DATA_HOME
    QString configHome() const;  // XDG_CONFIG_HOME
    QString runtimeDir() const;  // XDG_RUNTIME_DIR

    // <dataHome>/Lexamore/ with Voc/ below it, created on request: the programs
    // themselves never create it.
    QString makeDataFolder() const;

    // Writes a file below root(), creating its folders; returns its full path.
    QString writeFile(const QString &relativePath, const QByteArray &content) const;

private:
    void setVar(const char *name, const QByteArray &value);

    QTemporaryDir m_dir;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
