/*
 * Tests what the window's launch buttons start and whether a save comes first, using stub programs
 * in the install folder that record their starts. Preview and the panel save before starting and
 * start nothing when the save fails; the builder never saves.
 */
#include "configurator/window/tests/WindowFixture.h"

#include "configurator/vocabularies/VocabularyTreeView.h"

#include <QDir>
#include <QPushButton>
#include <QSpinBox>

using namespace configurator;
using configurator::test::stubStarts;
using configurator::test::writeStub;

namespace {

class LaunchTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // No speech library can load, so opening the window does not depend on one.
        qputenv("LEXAMORE_ESPEAK_LIBRARY", "/nonexistent/libespeak-ng.so.1");
        WindowFixture::SetUp();
        for (const char *name : {"Lexamore_Tutor_Screensaver", "LxBackgroundPanel", "LxVBuilder"})
            writeStub(install + QLatin1String(name));
        // One vocabulary inside a folder gives the tree a folder node with a vocabulary node under
        // it.
        vocabulary(QStringLiteral("English/Verbs.lxdb"));
    }
    QString starts(const char *program, int waitMs = 3000) const
    {
        return stubStarts(install + QLatin1String(program), waitMs);
    }
};

} // namespace

TEST_F(LaunchTest, PreviewAndThePanelStartAfterTheSave)
{
    TForm1 &f = open();
    // A changed delay in the saved file shows that the save ran before the preview started.
    f.tsGeneral->seDelay->setValue(9);
    f.bPreview->click();
    // The stub's record reads: start, then the argument count, then each argument in brackets.
    EXPECT_EQ(starts("Lexamore_Tutor_Screensaver"), QStringLiteral("start\n1\n[/s]\n"));
    EXPECT_TRUE(fileBytes(QStringLiteral("config.ini")).contains("WaitInterval=9\n"));
    f.tsGeneral->seDelay->setValue(4);
    f.bRunBPanel->click();
    EXPECT_EQ(starts("LxBackgroundPanel"), QStringLiteral("start\n0\n"));
    EXPECT_TRUE(fileBytes(QStringLiteral("config.ini")).contains("WaitInterval=4\n"));
    // Neither button closes the window the way OK does.
    EXPECT_NE(f.result(), QDialog::Accepted);
}

TEST_F(LaunchTest, AFailedSaveStartsNothing)
{
    // A folder where config.ini should be makes the write fail.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("config.ini")));
    TForm1 &f = open();
    f.bPreview->click();
    f.bRunBPanel->click();
    // One error message per button, and neither program starts; the short waits only give a late
    // start time to show up.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(starts("Lexamore_Tutor_Screensaver", 300), QString());
    EXPECT_EQ(starts("LxBackgroundPanel", 0), QString());
}

TEST_F(LaunchTest, TheBuilderGetsTheSelectedVocabularyAloneAndNothingIsSaved)
{
    TForm1 &f = open();
    f.tsDataBase->tvDataBase->setCurrentItem(f.tsDataBase->treeRoot()->child(0));   // the folder English
    f.tsDataBase->bBuilder->click();
    // Each start is a process of its own: the second waits for the first's lines.
    ASSERT_EQ(starts("LxVBuilder"), QStringLiteral("start\n0\n"));
    f.tsDataBase->tvDataBase->setCurrentItem(f.tsDataBase->treeRoot()->child(0)->child(0));
    f.tsDataBase->bBuilder->click();
    // The record grows across starts: the folder's start has no argument, and the vocabulary's
    // start has its full path under the data folder.
    EXPECT_EQ(starts("LxVBuilder"), QStringLiteral("start\n0\nstart\n1\n[%1Voc/English/Verbs.lxdb]\n").arg(data));
    // The builder never saves, so config.ini is still absent.
    EXPECT_EQ(fileBytes(QStringLiteral("config.ini")), QByteArray("<missing>"));
}
