#pragma once

#include "platform/MessageBox.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// A bound store over the real library, a temporary folder, and message boxes
// recorded instead of shown.
class StoreFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Binds the store to another library file (after releasing the current binding).
    void rebind(const QString &libraryPath);
    QString path(const QString &name) const { return m_dir.filePath(name); }

    std::vector<platform::MessageRequest> messages;

private:
    QTemporaryDir m_dir;
    platform::MessageBoxHandler m_previousHandler;
};

// Direct access to the files through SQLite itself, independent of the store.
namespace raw {

// NULL values come back as null byte arrays, empty texts as empty ones.
using Rows = QList<QByteArrayList>;

Rows query(const QString &path, const QByteArray &sql);
// Runs statements and fails the current test when they fail.
void exec(const QString &path, const QByteArray &sql);
QByteArray integrityCheck(const QString &path);
// A digest of every value the statement returns, in order, NULLs apart.
QByteArray digest(const QString &path, const QByteArray &sql);

} // namespace raw
