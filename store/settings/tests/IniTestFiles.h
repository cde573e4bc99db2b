#pragma once

#include "tests/support/TempEnvironment.h"

#include <QFile>
#include <QString>

// A settings file in a temporary data folder, written from text and read back
// as text.
class IniTestFile
{
public:
    explicit IniTestFile(const char *name)
        : m_path(m_env.makeDataFolder() + QLatin1String(name))
    {
    }

    const QString &path() const { return m_path; }

    void write(const QString &text) const
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
    }

    QString text() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    TempEnvironment m_env;
    QString m_path;
};
