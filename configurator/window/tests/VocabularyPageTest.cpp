/*
 * Tests the configurator's vocabulary page: which vocabularies open ticked, how clicks tick or
 * select, what the description labels show, and what OK and Cancel write. SetUp adds three
 * vocabulary files and a config.ini whose ActiveBDList ticks Basic and English\Verbs but not
 * English\Nouns. Each test then opens the window through the fixture's open() and finds tree items
 * by slash-separated path with item(). Results are read from tree check states, the page's labels,
 * the bytes of config.ini and themes.ini, and the fixture's recorded message boxes.
 */
#include "configurator/window/tests/WindowFixture.h"

#include "configurator/vocabularies/VocabularyTree.h"
#include "configurator/vocabularies/VocabularyTreeView.h"
#include "tests/support/PlainTextCheck.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace configurator;

namespace {

class VocabularyPageTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // Set before the fixture's SetUp, so anything that reads this variable while the window is
        // built finds no library at that path.
        qputenv("LEXAMORE_ESPEAK_LIBRARY", "/nonexistent/libespeak-ng.so.1");
        WindowFixture::SetUp();
        vocabulary(QStringLiteral("Basic.lxdb"));
        vocabulary(QStringLiteral("English/Verbs.lxdb"));
        vocabulary(QStringLiteral("English/Nouns.lxdb"));
        // Entries are backslash paths under Voc, each ended by ";". Ticking Basic and Verbs but
        // not Nouns is what leaves English and the root partly checked in the first test.
        writeData(QStringLiteral("config.ini"), "[main]\nActiveBDList=;\\Basic;\\English\\Verbs;\n");
    }

    // Walks down from the tree root one path segment at a time, matching each child's column-0
    // text. Returns nullptr as soon as a segment has no match.
    QTreeWidgetItem *item(TForm1 &f, const QString &path)
    {
        QTreeWidgetItem *at = f.tsDataBase->treeRoot();
        for (const QString &name : path.split(u'/')) {
            QTreeWidgetItem *next = nullptr;
            // The loop keeps overwriting next, so when two children share a name the last one is
            // taken.
            for (int i = 0; i < at->childCount(); ++i)
                next = at->child(i)->text(0) == name ? at->child(i) : next;
            if (!next)
                return nullptr;
            at = next;
        }
        return at;
    }
};

} // namespace

TEST_F(VocabularyPageTest, OpensOnTheTreeWithTheStoredTicksAndThePrompt)
{
    TForm1 &f = open();
    // The window opens on tab index 1 with the tree root selected, not a vocabulary.
    EXPECT_EQ(f.tsAbout->currentIndex(), 1);
    EXPECT_EQ(f.tsDataBase->tvDataBase->currentItem(), f.tsDataBase->treeRoot());
    EXPECT_EQ(checkState(f.tsDataBase->treeRoot()), csPartlyChecked);
    EXPECT_EQ(checkState(item(f, QStringLiteral("English"))), csPartlyChecked);
    EXPECT_EQ(checkState(item(f, QStringLiteral("Basic"))), csChecked);
    // With no vocabulary selected, the description ends with the prompt and the count label stays
    // empty.
    EXPECT_TRUE(f.tsDataBase->mDesc->toPlainText().endsWith(QStringLiteral("Select a Vocabulary in the tree!")));
    EXPECT_TRUE(f.tsDataBase->lCount->text().isEmpty());
}

// Entries are 19 to 21 characters each ("\Gone\Vocabulary 0;" is 19), so 300 of them come to about
// 6200 characters, well past the 4096 asserted below.
TEST_F(VocabularyPageTest, AListLongerThanAnyWindowsBufferIsReadWholeAndWrittenBack)
{
    QString list = QStringLiteral(";");
    for (int i = 0; i < 300; ++i)
        list += QStringLiteral("\\Gone\\Vocabulary %1;").arg(i);
    list += QStringLiteral("\\English\\Nouns;");
    ASSERT_GT(list.size(), 4096);
    writeData(QStringLiteral("config.ini"), "[main]\nActiveBDList=" + list.toUtf8() + "\n");
    TForm1 &f = open();
    EXPECT_EQ(checkState(item(f, QStringLiteral("English/Nouns"))), csChecked);
    ASSERT_TRUE(f.SaveSettings());
    // The 300 entries name no file under Voc, so saving drops them and only English\Nouns is
    // written back.
    EXPECT_TRUE(fileBytes(QStringLiteral("config.ini")).contains("ActiveBDList=;\\English\\Nouns;\n"));
}

TEST_F(VocabularyPageTest, ClickOnThePictureTicksAndOnTheLabelOnlySelects)
{
    TForm1 &f = open();
    f.show();
    QTreeWidgetItem *english = item(f, QStringLiteral("English"));
    QTreeWidgetItem *basic = item(f, QStringLiteral("Basic"));
    QWidget *viewport = f.tsDataBase->tvDataBase->viewport();

    // The label of a vocabulary selects it and shows its description.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, f.tsDataBase->tvDataBase->visualItemRect(basic).center() + QPoint(20, 0));
    EXPECT_EQ(f.tsDataBase->tvDataBase->currentItem(), basic);
    EXPECT_EQ(checkState(basic), csChecked);
    EXPECT_EQ(f.tsDataBase->lShortDescription->text(), QStringLiteral("About Basic.lxdb"));
    // Each vocabulary from the fixture holds one pair with its flag true, hence 1 and 1.
    EXPECT_EQ(f.tsDataBase->lCount->text(), QStringLiteral("Common words: 1      Active words: 1"));

    // The picture of the partly ticked folder ticks it whole; a right click does nothing.
    const QPoint picture = f.tsDataBase->tvDataBase->checkPictureRect(english).center();
    // A right click on the picture must leave the partly checked folder as it was.
    QTest::mouseClick(viewport, Qt::RightButton, {}, picture);
    EXPECT_EQ(checkState(english), csPartlyChecked);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, picture);
    // With Basic already ticked, ticking English whole makes every child of the root checked, so
    // the root is checked too.
    EXPECT_EQ(checkState(english), csChecked);
    EXPECT_EQ(checkState(f.tsDataBase->treeRoot()), csChecked);
    // A second left click unticks the whole folder, Verbs included. Basic stays ticked, so the
    // root goes back to partly checked.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, picture);
    EXPECT_EQ(checkState(item(f, QStringLiteral("English/Verbs"))), csUnchecked);
    EXPECT_EQ(checkState(f.tsDataBase->treeRoot()), csPartlyChecked);

    ASSERT_TRUE(f.SaveSettings());
    EXPECT_TRUE(fileBytes(QStringLiteral("config.ini")).contains("ActiveBDList=;\\Basic;\n"));
}

TEST_F(VocabularyPageTest, AVocabularyDeletedSinceTheScanShowsNotAvailableAndIsNotCreated)
{
    TForm1 &f = open();
    // Removed after the window has scanned the folder, so the tree still lists English/Nouns.
    ASSERT_TRUE(QFile::remove(data + QStringLiteral("Voc/English/Nouns.lxdb")));
    f.tsDataBase->tvDataBase->setCurrentItem(item(f, QStringLiteral("English/Nouns")));
    EXPECT_EQ(f.tsDataBase->lShortDescription->text(), QStringLiteral("Not Available"));
    EXPECT_EQ(f.tsDataBase->lCount->text(), QStringLiteral("Common words: 0      Active words: 0"));
    // Selecting the item must not create an empty file in place of the deleted one.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("Voc/English/Nouns.lxdb")));
    EXPECT_TRUE(messages.empty());
}

TEST_F(VocabularyPageTest, OkWritesBothFilesAndCancelNothing)
{
    const QByteArray themes = "[main]\nThemeList=Night;\nCurScheme=night\n[Night]\nAlfa=90\n";
    writeData(QStringLiteral("themes.ini"), themes);
    const QByteArray config = fileBytes(QStringLiteral("config.ini"));
    {
        TForm1 &f = open();
        f.bCansel->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    EXPECT_EQ(fileBytes(QStringLiteral("config.ini")), config);
    EXPECT_EQ(fileBytes(QStringLiteral("themes.ini")), themes);

    TForm1 &f = open();
    f.OK->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Verbs is written before Basic, the reverse of the order SetUp stored. The settings the test
    // never wrote come out with default values.
    EXPECT_EQ(fileBytes(QStringLiteral("config.ini")).toStdString(),
              "[main]\nActiveBDList=;\\English\\Verbs;\\Basic;\nWaitInterval=2\nSayText=0\nFont1=Verdana\n"
              "Font2=Verdana\n");
    // CurScheme was stored as "night" and is written back as "Night", the spelling used in
    // ThemeList.
    EXPECT_EQ(fileBytes(QStringLiteral("themes.ini")).toStdString(),
              "[main]\nThemeList=Night;\nCurScheme=Night\nShowPict=1\nChangePictAfter=0\nPathToPic=" + install.toStdString()
                  + "pictures\nUseSchemeMode=1\n[Night]\nAlfa=90\nScreenColor=0\nBgColor1=0\nBgColor2=0\n"
                    "TextColor1=16777215\nTextColor2=16777215\n");
}

TEST_F(VocabularyPageTest, AFailedWriteNamesTheFileAndKeepsTheWindowOpen)
{
    // A directory named themes.ini makes writing that file fail.
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("themes.ini")));
    TForm1 &f = open();
    f.show();
    f.OK->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Unable to write to ") + data + QStringLiteral("themes.ini"));
    EXPECT_EQ(messages[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(messages[0].caption, QStringLiteral("Lexamore Tutor Screensaver Configurator"));
    // The failed write leaves the window visible and not accepted, so the user can try again.
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// A vocabulary's short description comes from a shared file: what it holds is
// shown as written, and a picture it seems to name is never opened.
TEST_F(VocabularyPageTest, EveryLabelShowsTextFromDataAsWritten)
{
    // A short path, so that no text is long enough for the label to cut.
    const QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/f"));
    // fifo.opened() at the end reports whether anything opened this pipe while the labels were
    // shown.
    plaintext::WatchedFifo fifo(dir.filePath(QStringLiteral("p")));
    ASSERT_TRUE(fifo.made());
    // The texts are built around the pipe's path, and each has a name used in failure output.
    const QList<plaintext::Case> texts = plaintext::hostileTexts(fifo.path());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        store::VocabularyContent content;
        content.description.shortDescription = texts[i].text;
        // One vocabulary per text, named Rich0, Rich1 and so on, so each can be found in the tree
        // by index.
        ASSERT_TRUE(store::writeVocabularyFile(data + QStringLiteral("Voc/Rich%1.lxdb").arg(i), content));
    }
    TForm1 &f = open();
    f.show();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        f.tsDataBase->tvDataBase->setCurrentItem(item(f, QStringLiteral("Rich%1").arg(i)));
        // grab() paints the label, so anything done while drawing its text has happened before the
        // check.
        f.tsDataBase->lShortDescription->grab();
        EXPECT_EQ(plaintext::shownText(*f.tsDataBase->lShortDescription).toStdString(), texts[i].text.toStdString()) << texts[i].name;
    }
    // Every tab page is made current in turn, so labels on all pages are checked, not only this
    // one.
    for (int page = 0; page < f.tsAbout->count(); ++page) {
        f.tsAbout->setCurrentIndex(page);
        plaintext::expectLabelsShowAsWritten(f, texts, "the configurator");
    }
    EXPECT_FALSE(fifo.opened());
}

// A short description longer than its label ends in "…" where it is cut;
// one that fits is shown whole.
TEST_F(VocabularyPageTest, ALongShortDescriptionIsCutWithAMark)
{
    QString words;
    for (int i = 0; i < 200; ++i)
        words += QStringLiteral("word%1 ").arg(i);
    // Each row pairs a short description with whether the label must cut it. "fits" contains "<b>"
    // to show markup-like text is kept as written.
    const struct
    {
        const char *name;
        QString text;
        bool cut;
    } rows[] = {
        {"fits", QStringLiteral("Basic words <b>"), false},
        {"many words", words.trimmed(), true},
        {"one long word", QString(500, u'x'), true},
        {"many lines", QStringLiteral("a\nb\nc\nd\ne"), true},
    };
    for (const auto &row : rows) {
        store::VocabularyContent content;
        content.description.shortDescription = row.text;
        // The same file is rewritten for every row, and each open() replaces the previous window.
        ASSERT_TRUE(store::writeVocabularyFile(data + QStringLiteral("Voc/Long.lxdb"), content));
        TForm1 &f = open();
        f.tsDataBase->tvDataBase->setCurrentItem(item(f, QStringLiteral("Long")));
        const QLabel *label = f.tsDataBase->lShortDescription;
        const QString shown = label->text();
        if (!row.cut) {
            EXPECT_EQ(shown.toStdString(), row.text.toStdString()) << row.name;
            continue;
        }
        ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << row.name << ": " << shown.toStdString();
        // The part before the mark must be a prefix of the full text.
        EXPECT_TRUE(row.text.startsWith(shown.chopped(1))) << row.name << ": " << shown.toStdString();
        // What is shown fits the label as it draws it.
        const QRect drawn = label->fontMetrics().boundingRect(label->contentsRect(), Qt::TextWordWrap, shown);
        EXPECT_LE(drawn.height(), label->contentsRect().height()) << row.name;
        EXPECT_LE(drawn.width(), label->contentsRect().width()) << row.name;
    }
}
