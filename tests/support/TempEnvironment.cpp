#include "tests/support/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

TempEnvironment::TempEnvironment()
{
    QDir root(m_dir.path());
    for (const char *sub : {"home", "data", "config", "runtime"})
        root.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setVar("HOME", home().toUtf8());
    setVar("XDG_DATA_HOME", dataHome().toUtf8());
    setVar("XDG_CONFIG_HOME", configHome().toUtf8());
    setVar("XDG_RUNTIME_DIR", runtimeDir().toUtf8());
}

TempEnvironment::~TempEnvironment()
{
    for (const auto &[name, value] : m_saved) {
        if (value)
            ::setenv(name.constData(), value->constData(), 1);
        else
            ::unsetenv(name.constData());
    }
}

QString TempEnvironment::home() const { return m_dir.filePath(QStringLiteral("home")); }
QString TempEnvironment::dataHome() const { return m_dir.filePath(QStringLiteral("data")); }
QString TempEnvironment::configHome() const { return m_dir.filePath(QStringLiteral("config")); }
QString TempEnvironment::runtimeDir() const { return m_dir.filePath(QStringLiteral("runtime")); }

QString TempEnvironment::makeDataFolder() const
{
    const QString folder = dataHome() + QStringLiteral("/Lexamore/");
    QDir().mkpath(folder + QStringLiteral("Voc"));
    return folder;
}

QString TempEnvironment::writeFile(const QString &relativePath, const QByteArray &content) const
{
    const QString path = m_dir.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

void TempEnvironment::setVar(const char *name, const QByteArray &value)
{
    if (!m_saved.count(name)) {
        const char *old = std::getenv(name);
        m_saved[name] = old ? std::optional<QByteArray>(old) : std::nullopt;
    }
    ::setenv(name, value.constData(), 1);
}
