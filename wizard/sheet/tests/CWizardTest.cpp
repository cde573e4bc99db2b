/*
 * Sheet tests build a shown CWizard over temporary folders, with one ticked vocabulary so that
 * Next passes the vocabulary page. The message handler records each request and replies with
 * answer, No unless a test changes it. The starter records each program path relative to appDir
 * and reports success. makeSheet replaces any earlier sheet, goToPage presses Next until the
 * current id reaches the index, and pathBox finds the picture page's line edit.
 */
#include "wizard/sheet/CWizard.h"

#include "wizard/pages/FinishPage.h"
#include "wizard/pages/PicturePage.h"

#include "tests/support/PlainTextCheck.h"
#include "tests/support/TempEnvironment.h"

#include "platform/IniFile.h"
#include "platform/Launch.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QString storedPicturePath(const QString &dataDir)
{
    // "<missing>" tells an absent key from one stored empty, which the picture test checks at its
    // end.
    return platform::IniFile(dataDir + QStringLiteral("themes.ini"))
        .readString(QStringLiteral("main"), QStringLiteral("PathToPic"), QStringLiteral("<missing>"));
}

class WizardSheet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folders.appDir = env.root() + QStringLiteral("/install/");
        folders.dataDir = env.makeDataFolder();
        // One ticked vocabulary, so that the vocabulary page lets Next through.
        env.writeFile(QStringLiteral("data/Lexamore/Voc/Basic.lxdb"), "");
        // Without a ticked vocabulary, the vocabulary page would refuse Next and goToPage could
        // not pass it.
        env.writeFile(QStringLiteral("data/Lexamore/config.ini"), "[main]\nActiveBDList=;\\Basic;\n");
        platform::setMessageBoxHandler([this](const platform::MessageRequest &request) {
            questions.append(request);
            // answer is read at each request, so a test can change the reply between calls.
            return answer;
        });
        makeSheet();
    }
    void makeSheet()
    {
        // The recorded name drops the install prefix; for example, appDir + "Configurator" is
        // recorded as "Configurator".
        sheet = std::make_unique<wizard::CWizard>(folders, [this](const QString &program) {
            started.append(program.mid(folders.appDir.size()));
            return true;
        });
        sheet->show();
    }
    void TearDown() override { platform::setMessageBoxHandler({}); }

    QLineEdit *pathBox() const { return sheet->picturePage()->findChild<QLineEdit *>(); }
    void goToPage(int index)
    {
        // Every page on the way must accept Next; a page that refused would keep the id and the
        // loop would not end.
        while (sheet->currentId() < index)
            sheet->next();
    }

    TempEnvironment env;
    wizard::WizardFolders folders;
    QList<platform::MessageRequest> questions;
    platform::MessageAnswer answer = platform::MessageAnswer::No;
    QStringList started;
    std::unique_ptr<wizard::CWizard> sheet;
};

} // namespace

TEST_F(WizardSheet, CancelAsksAndOnlyAYesStartsBothProgramsOnce)
{
    // Seven pages, ids 0 to 6.
    EXPECT_EQ(sheet->pageIds().size(), 7);
    goToPage(6);   // the finish page was shown once
    sheet->back();

    // The reply is No, so the question is asked but the sheet stays open and nothing starts.
    sheet->reject();
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0].text, QStringLiteral("Do you want to close this Wizard?"));
    EXPECT_EQ(questions[0].caption, QStringLiteral("LxWizard"));
    EXPECT_EQ(questions[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(questions[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(started.isEmpty());

    // Next on the picture page wrote themes.ini during goToPage. With it removed, any write by
    // Cancel would show.
    ASSERT_TRUE(QFile::remove(folders.dataDir + QStringLiteral("themes.ini")));   // written by Next
    answer = platform::MessageAnswer::Yes;
    sheet->reject();
    EXPECT_EQ(questions.size(), 2) << "a second Cancel asks again";
    EXPECT_FALSE(sheet->isVisible());
    // The Configurator comes first, and each program starts once, although the finish page was
    // reached before.
    EXPECT_EQ(started, (QStringList{QStringLiteral("Configurator"), QStringLiteral("LxBackgroundPanel")}));
    EXPECT_FALSE(QFile::exists(folders.dataDir + QStringLiteral("themes.ini"))) << "Cancel wrote a setting";
}

TEST_F(WizardSheet, FinishStartsWhatIsTickedConfiguratorFirst)
{
    const struct
    {
        bool configurator, panel;
        QStringList expected;
    } rows[] = {
        {true, true, {QStringLiteral("Configurator"), QStringLiteral("LxBackgroundPanel")}},
        {true, false, {QStringLiteral("Configurator")}},
        {false, true, {QStringLiteral("LxBackgroundPanel")}},
        {false, false, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.expected.join(u',').toStdString());
        started.clear();
        // A fresh sheet per row starts with an empty record of started programs.
        makeSheet();
        goToPage(6);
        wizard::CMyPropertyPage8 *finish = sheet->finishPage();
        // Unticked, Back and forward again: both are ticked anew.
        finish->runConfiguratorBox()->setChecked(false);
        finish->runPanelBox()->setChecked(false);
        // Back then Next activates the finish page again, which ticks both boxes anew.
        sheet->back();
        sheet->next();
        EXPECT_TRUE(finish->runConfiguratorBox()->isChecked());
        EXPECT_TRUE(finish->runPanelBox()->isChecked());

        finish->runConfiguratorBox()->setChecked(row.configurator);
        finish->runPanelBox()->setChecked(row.panel);
        // accept closes through done with Accepted; this validates the last page and starts only
        // the ticked programs.
        sheet->accept();
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_EQ(started, row.expected);
    }
    // Finish never asks a question.
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(WizardSheet, PicturePageShowsTheStoredFolderAndNextWritesItWhole)
{
    goToPage(2);
    // With no PathToPic stored, the box shows appDir + "pictures".
    EXPECT_EQ(pathBox()->text(), folders.appDir + QStringLiteral("pictures")) << "no PathToPic stored";
    sheet->next();
    EXPECT_EQ(storedPicturePath(folders.dataDir), folders.appDir + QStringLiteral("pictures"));

    // A folder chosen but not confirmed gives way to the stored one on return.
    const QString longFolder = QStringLiteral("/media/") + QString(290, u'x') + QStringLiteral("/ü ' \"");
    ASSERT_GT(longFolder.size(), 299);
    QString start;
    // The chooser records the folder it was asked to start from and returns the long folder.
    sheet->picturePage()->setFolderChooser([&](QWidget *, const QString &from) {
        start = from;
        return longFolder;
    });
    sheet->back();
    sheet->picturePage()->OnBrowsePicFolder();
    EXPECT_EQ(pathBox()->text(), longFolder);
    // The chooser starts from the desktop folder, not from the current path.
    EXPECT_EQ(start, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    sheet->back();
    // Back and Next activate the page again, so the unconfirmed choice gives way to the stored
    // folder.
    sheet->next();
    EXPECT_EQ(pathBox()->text(), folders.appDir + QStringLiteral("pictures"));

    sheet->picturePage()->OnBrowsePicFolder();
    // This time Next confirms the choice, and the whole path is stored.
    sheet->next();
    EXPECT_EQ(storedPicturePath(folders.dataDir), longFolder);

    // A cancelled chooser changes nothing; an empty stored value stays empty.
    ASSERT_TRUE(platform::IniFile(folders.dataDir + QStringLiteral("themes.ini"))
                    .writeString(QStringLiteral("main"), QStringLiteral("PathToPic"), QString()));
    // An empty result stands for a cancelled chooser.
    sheet->picturePage()->setFolderChooser([](QWidget *, const QString &) { return QString(); });
    sheet->back();
    sheet->picturePage()->OnBrowsePicFolder();
    // The stored value was emptied and the cancelled chooser leaves it so.
    EXPECT_EQ(pathBox()->text(), QString());
    sheet->next();
    EXPECT_EQ(storedPicturePath(folders.dataDir), QString());
}

TEST_F(WizardSheet, HelpAndOpenGoThroughTheDesktop)
{
    const QString log = env.root() + QStringLiteral("/opened.log");
    // The stub opener appends each argument it gets to the log, one per line.
    const QString opener = env.writeFile(QStringLiteral("bin/xdg-open"),
                                         "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + log.toUtf8() + "\"\n");
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // All desktop openings go through the stub until it is reset below.
    platform::setDesktopOpenerForTesting(opener);

    sheet->WinHelp();
    goToPage(2);
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    // F1 goes to the focused widget when there is one; the sheet's shortcut must catch it as a
    // second help request.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet.get(), Qt::Key_F1);
    // The picture folder is opened as a plain path, not as a URL.
    sheet->picturePage()->OnOpenPicFolder();

    const QString help = QUrl::fromLocalFile(folders.appDir + QStringLiteral("help/wizard.html")).toString();
    // Each opening is a process of its own: they may finish in any order.
    QStringList expected = {help, help, folders.appDir + QStringLiteral("pictures")};
    expected.sort();
    QStringList opened;
    // Polls about every 20 ms, at most 100 times, until the sorted log matches the sorted
    // expectation.
    for (int i = 0; i < 100 && opened != expected; ++i) {
        QTest::qWait(20);
        QFile file(log);
        opened = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                                : QStringList();
        opened.sort();
    }
    platform::setDesktopOpenerForTesting({});
    EXPECT_EQ(opened.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST_F(WizardSheet, EveryLabelOfEveryPageShowsTextAsWritten)
{
    // The fifo is offered as a picture path. Opening it would block, so the test also checks that
    // no label ever opened it.
    plaintext::WatchedFifo fifo(env.root() + QStringLiteral("/picture"));
    ASSERT_TRUE(fifo.made());
    for (int page = 0; page < 7; ++page) {
        goToPage(page);
        // Each page is reached in turn, and every label on the sheet is checked against each
        // hostile text.
        plaintext::expectLabelsShowAsWritten(*sheet, plaintext::hostileTexts(fifo.path()), "the wizard");
    }
    EXPECT_FALSE(fifo.opened());
}
