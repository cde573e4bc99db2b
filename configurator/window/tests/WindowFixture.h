/*
 * Builds the shared environment for configurator window tests. SetUp prepares the SQLite store, a
 * temporary data folder, an install path and a stub desktop opener, and installs a message-box
 * handler that records every request. That handler answers from the answers queue, or with Ok once
 * the queue is empty. Tests write inputs with writeData and vocabulary, create the window with
 * open() and read results back with fileBytes. TearDown destroys the window first, then restores
 * the previous handler and opener and releases the store.
 */
#pragma once

#include "configurator/tests/StubProgram.h"
#include "configurator/window/AboutPage.h"
#include "configurator/window/ColorSchemePage.h"
#include "configurator/window/GeneralPage.h"
#include "configurator/window/TForm1.h"
#include "configurator/window/VocabularyPage.h"

#include "tests/support/TempEnvironment.h"

#include "platform/Launch.h"

#include <QTabWidget>
#include "platform/MessageBox.h"
#include "store/vocabulary/SqliteStore.h"
#include "store/vocabulary/VocabularyFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

// A temporary data folder and an install folder of stub programs, message
// boxes answered from a queue and recorded, the desktop opener a stub.
class WindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store::InitSqliteStore();
        data = env.makeDataFolder();
        install = env.root() + QStringLiteral("/install/");
        opener = configurator::test::writeStub(env.root() + QStringLiteral("/bin/xdg-open"));
        platform::setDesktopOpenerForTesting(opener);
        // The previous handler is kept so TearDown can put it back.
        previous = platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
            messages.push_back(request);
            if (answers.empty())
                return platform::MessageAnswer::Ok;
            const platform::MessageAnswer answer = answers.front();
            // Answers are used in the order they were queued, first one first.
            answers.erase(answers.begin());
            return answer;
        });
    }
    void TearDown() override
    {
        // The window is destroyed first, while the recording handler and the store are still in
        // place.
        form.reset();
        platform::setMessageBoxHandler(previous);
        platform::setDesktopOpenerForTesting(QString());
        store::ReleaseSqliteStore();
    }

    void writeData(const QString &relative, const QByteArray &content) const
    {
        env.writeFile(QStringLiteral("data/Lexamore/") + relative, content);
    }
    QString vocabulary(const QString &relative) const
    {
        const QString path = data + QStringLiteral("Voc/") + relative;
        // Creates parent folders so nested names such as "English/Verbs.lxdb" work.
        QDir().mkpath(QFileInfo(path).absolutePath());
        store::VocabularyContent content;
        content.description.shortDescription = QStringLiteral("About ") + relative;
        content.pairs = {{QStringLiteral("one"), QStringLiteral("eins"), true}};
        // EXPECT rather than ASSERT: the function returns a value, and a failed write still lets
        // the test go on.
        EXPECT_TRUE(store::writeVocabularyFile(path, content));
        return path;
    }
    QByteArray fileBytes(const QString &relative) const
    {
        QFile file(data + relative);
        // An unreadable file yields "<missing>", so comparing it with expected content fails
        // visibly instead of matching empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    configurator::TForm1 &open()
    {
        // Each call replaces and destroys the previous window, so a reference returned by an
        // earlier call no longer points to a live window.
        form = std::make_unique<configurator::TForm1>(configurator::TForm1::Folders{.installFolder = install, .dataFolder = data}, dialogs);
        form->CompleteWindow();
        return *form;
    }
    // As a user sees it: on the General page.
    configurator::TForm1 &openGeneralPage()
    {
        open().tsAbout->setCurrentIndex(0);
        return *form;
    }

    TempEnvironment env;
    QString data;
    QString install;
    QString opener;
    configurator::TForm1::Dialogs dialogs = configurator::TForm1::standardDialogs();
    std::unique_ptr<configurator::TForm1> form;
    std::vector<platform::MessageRequest> messages;
    std::vector<platform::MessageAnswer> answers;
    platform::MessageBoxHandler previous;
};
