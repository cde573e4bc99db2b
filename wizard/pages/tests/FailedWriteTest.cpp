/*
 * The test drives three wizard pages through a Next whose write fails and then a Next that
 * succeeds. Each row names a page, the settings file it writes, the key read back afterwards and a
 * factory that builds the page. The outer loop runs every row twice: once with a folder where the
 * file should be, and once under a zero file-size limit. A replaced message-box handler records
 * each request so the failure text can be checked, and it is cleared when the test ends.
 */
#include "wizard/pages/PicturePage.h"
#include "wizard/pages/SpeechPage.h"
#include "wizard/pages/VocabularyPage.h"

#include "wizard/checktree/CheckTree.h"

#include "tests/support/RefusedWrites.h"
#include "tests/support/TempEnvironment.h"

#include "platform/IniFile.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Every page that writes on Next: when its file cannot be written it says
// which (and the system's reason), keeps the old file and stays; once the
// file can be written, Next goes on and writes.
TEST(WizardPages, AFailedWriteOnNextNamesTheFileAndStaysOnThePage)
{
    TempEnvironment env;
    wizard::WizardFolders folders;
    folders.appDir = env.root() + QStringLiteral("/install/");
    folders.dataDir = env.makeDataFolder();
    // One vocabulary file in Voc lets the vocabulary page tick something; with none ticked its
    // Next is refused for another reason.
    env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");
    std::vector<platform::MessageRequest> messages;
    // Every request is answered Ok, so no dialog blocks the test; the handler fills the local
    // vector by reference.
    platform::setMessageBoxHandler([&](const platform::MessageRequest &request) {
        messages.push_back(request);
        return platform::MessageAnswer::Ok;
    });

    struct Row
    {
        const char *name;
        const char *file;
        const char *key;
        QString written;
        // Each pass builds a fresh page, so nothing carries over between the two kinds of failure.
        std::function<std::unique_ptr<wizard::WizardPage>()> open;
    };
    const Row rows[] = {
        {"picture page", "themes.ini", "PathToPic", folders.appDir + QStringLiteral("pictures"),
         [&] { return std::make_unique<wizard::CMyPropertyPage3>(folders); }},
        {"speech page", "config.ini", "CurVoice", QStringLiteral("Voice A"),
         [&] {
             auto page = std::make_unique<wizard::CMyPropertyPage6>(folders);
             // With "Voice A" as the only listed voice the page finds an engine, so Next writes
             // CurVoice as "Voice A".
             page->setVoiceLister([] { return QStringList{QStringLiteral("Voice A")}; });
             return page;
         }},
        {"vocabulary page", "config.ini", "ActiveBDList", QStringLiteral(";\\Basic;"),
         [&] { return std::make_unique<wizard::CMyPropertyPage7>(folders); }},
    };
    // Tests run as root, so a read-only file would not stop the write: a
    // folder in the file's place does; a file-size limit stands for a full disk.
    for (const bool fullDisk : {false, true}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (fullDisk ? ", full disk" : ", folder in the file's place"));
            // Cleared so that exactly one message per pass is counted.
            messages.clear();
            const QString file = folders.dataDir + QLatin1String(row.file);
            // Removes what an earlier row's successful Next wrote; the speech and vocabulary rows
            // share config.ini.
            QFile::remove(file);
            const QByteArray old = "[main]\nKept=1\n";
            // In the full-disk case the old content must survive byte for byte. Otherwise a folder
            // takes the file's path, so opening it for writing fails.
            if (fullDisk)
                env.writeFile(QStringLiteral("data/Lexamore/") + QLatin1String(row.file), old);
            else
                ASSERT_TRUE(QDir().mkpath(file));
            std::unique_ptr<wizard::WizardPage> page = row.open();
            page->activate();
            // Only the vocabulary page needs a tick. Its top-level item is the root, so ticking it
            // ticks Basic and the list becomes ";\Basic;".
            if (auto *vocabularies = dynamic_cast<wizard::CMyPropertyPage7 *>(page.get()))
                vocabularies->tree()->SetItemCheck(vocabularies->tree()->topLevelItem(0), true);

            {
                // The limit is held only inside this block, so the second Next below runs without
                // it.
                std::unique_ptr<refused::FileSizeLimit> full;
                if (fullDisk)
                    full = std::make_unique<refused::FileSizeLimit>(0);
                EXPECT_FALSE(page->validatePage());
            }
            ASSERT_EQ(messages.size(), 1u);
            // For example, a full disk on the speech page gives "Unable to write to
            // <dataDir>config.ini: There is not enough space on the disk"; a folder in the file's
            // place adds no reason.
            EXPECT_EQ(messages[0].text, QStringLiteral("Unable to write to ") + file
                                            + (fullDisk ? QStringLiteral(": There is not enough space on the disk") : QString()));
            EXPECT_EQ(messages[0].icon, platform::MessageIcon::Error);
            if (fullDisk) {
                QFile kept(file);
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), old);
            } else {
                // The folder goes, so the next Next can create the file.
                ASSERT_TRUE(QDir(file).removeRecursively());
            }

            // The second Next must pass with no new message and leave the row's value under
            // [main].
            EXPECT_TRUE(page->validatePage());
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(platform::IniFile(file).readString(QStringLiteral("main"), QLatin1String(row.key), QString()),
                      row.written);
        }
    }
    platform::setMessageBoxHandler({});
}

} // namespace
