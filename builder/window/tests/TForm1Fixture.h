/*
 * SetUp readies the SQLite store, then the message box handler, then the window, and stops the
 * test at once if the window never becomes active or holds no grid named gVoc. TearDown undoes the
 * three in the reverse order.
 */
#pragma once

#include "builder/window/GridView.h"
#include "builder/window/TForm1.h"

#include "platform/MessageBox.h"
#include "store/vocabulary/SqliteStore.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A new vocabulary's main window, shown and active, over a temporary data
// folder; every message box is recorded in shown and answered No.
class TForm1Fixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store::InitSqliteStore();
        // The handler captures this, so it must not outlive the fixture; TearDown puts the
        // previous handler back.
        previous = platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
            shown.append(request.text);
            return platform::MessageAnswer::No;
        });
        window = std::make_unique<builder::TForm1>(builder::BuilderFolders{dir.path() + "/", dir.path() + "/"});
        window->FormCreate(QString());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        gVoc = window->findChild<builder::GridView *>(QStringLiteral("gVoc"));
        ASSERT_NE(gVoc, nullptr);
    }
    void TearDown() override
    {
        // The window goes first, while the recording handler and the store it was built over are
        // still in place.
        window.reset();
        platform::setMessageBoxHandler(previous);
        store::ReleaseSqliteStore();
    }

    QTemporaryDir dir;
    platform::MessageBoxHandler previous;
    QStringList shown;
    std::unique_ptr<builder::TForm1> window;
    builder::GridView *gVoc = nullptr;
};
