#include "builder/document/VocabularyReader.h"
#include "builder/textio/ImportText.h"
#include "builder/window/TfImport.h"
#include "builder/window/tests/TForm1Fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace builder;

namespace {

class TForm1Test : public TForm1Fixture
{
protected:
    void fillRows(int count)
    {
        std::vector<GridRow> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({Mark::Yes, QStringLiteral("word %1").arg(i), QStringLiteral("Wort %1").arg(i)});
        window->grid().replaceRows(std::move(rows));
    }
    QString panel(int i) const { return window->findChild<QLabel *>(QStringLiteral("panel%1").arg(i))->text(); }
    QModelIndex current() const { return gVoc->currentIndex(); }
};

} // namespace

TEST_F(TForm1Test, StartsAsANewVocabularyWithItsCaptionAndPanels)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("New Vocabulary - Lexamore Tutor Vocabulary Builder"));
    EXPECT_EQ(panel(0), QStringLiteral("Common words:1"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:1"));
    EXPECT_EQ(panel(2), QString());
    EXPECT_EQ(current(), window->grid().index(0, 1));
    EXPECT_TRUE(window->editor().isPristine());
}

TEST_F(TForm1Test, MarkColumnTogglesOnEnterAndDiscardsEveryOtherKey)
{
    fillRows(3);
    gVoc->setFocus();
    gVoc->setCurrentIndex(window->grid().index(1, 0));
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space})
        QTest::keyClick(gVoc, key);
    EXPECT_EQ(window->grid().index(1, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(current(), window->grid().index(1, 0)) << "a letter moved the current cell";

    QTest::keyClick(gVoc, Qt::Key_Return);
    EXPECT_EQ(window->grid().index(1, 0).data().toString(), QStringLiteral("No"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:2"));
    QTest::mouseDClick(gVoc->viewport(), Qt::LeftButton, {}, gVoc->visualRect(window->grid().index(1, 0)).center());
    EXPECT_EQ(window->grid().index(1, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:3"));

    // In the text columns the same keys edit the cell.
    gVoc->setCurrentIndex(window->grid().index(1, 1));
    QTest::keyClick(gVoc, Qt::Key_N);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, gVoc) << "typing did not start the in-place editor";
    QTest::keyClicks(editor, QStringLiteral("eu"));
    // A command commits what is being typed.
    window->findChild<QLineEdit *>(QStringLiteral("strFind"))->setText(QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(window->grid().rows().row(1).text, QStringLiteral("neu"));
}

TEST_F(TForm1Test, InsertAddsOneRecordAndTheDescriptionPageTurnsTheGridCommandsOff)
{
    fillRows(10);
    gVoc->setFocus();
    gVoc->setCurrentIndex(window->grid().index(1, 1));
    QTest::keyClick(gVoc, Qt::Key_Insert);
    EXPECT_EQ(window->grid().wordCount(), 11);
    EXPECT_EQ(current(), window->grid().index(10, 1));
    EXPECT_EQ(panel(0), QStringLiteral("Common words:11"));

    auto *pages = window->findChild<QTabWidget *>();
    pages->setCurrentIndex(1);
    QTest::keyClick(window.get(), Qt::Key_Insert);
    EXPECT_EQ(window->grid().wordCount(), 11);
    for (QAction *menu : window->menuBar()->actions()) {
        if (menu->text() == QStringLiteral("Vocabulary")) {
            EXPECT_FALSE(menu->isEnabled());
        }
    }
    // Ctrl+F does nothing there.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(window->findChild<QLineEdit *>(QStringLiteral("strFind"))->hasFocus());
    pages->setCurrentIndex(0);
    QTest::keyClick(gVoc, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window->findChild<QLineEdit *>(QStringLiteral("strFind"))->hasFocus());
    QTest::keyClick(gVoc, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("strFind"))->hasFocus());
}

TEST_F(TForm1Test, DeleteRemovesTheSelectedRangeWithoutAQuestion)
{
    fillRows(10);
    window->grid().toggleMark(3);   // row 4 learned
    gVoc->setFocus();
    gVoc->selectionModel()->select(QItemSelection(window->grid().index(2, 1), window->grid().index(6, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(gVoc, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(window->grid().wordCount(), 5);
    EXPECT_EQ(window->grid().rows().row(2).text, QStringLiteral("word 8"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:5"));

    // Also while a cell is being edited.
    gVoc->selectionModel()->setCurrentIndex(window->grid().index(0, 1), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(gVoc, Qt::Key_X);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, gVoc);
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->grid().wordCount(), 4);
    EXPECT_EQ(window->grid().rows().text(0), QStringLiteral("word 2"));
}

TEST_F(TForm1Test, FindSelectsTheCellsForwardAndBackWithoutTakingTheFocus)
{
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("cat"), QStringLiteral("Katze")},
                                {Mark::Yes, QStringLiteral("xabcx"), QStringLiteral("abc")},
                                {Mark::Yes, QStringLiteral("dog"), QStringLiteral("Hund")},
                                {Mark::Yes, QStringLiteral("ABC"), QStringLiteral("abc")}});
    auto *strFind = window->findChild<QLineEdit *>(QStringLiteral("strFind"));
    strFind->setFocus();
    strFind->setText(QStringLiteral("abc"));
    gVoc->setCurrentIndex(window->grid().index(0, 1));
    QTest::keyClick(strFind, Qt::Key_Return);
    EXPECT_EQ(current(), window->grid().index(1, 1));
    QTest::keyClick(strFind, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(current(), window->grid().index(3, 1));
    EXPECT_TRUE(strFind->hasFocus());
    QTest::keyClick(strFind, Qt::Key_F3);   // the last row: nothing further
    EXPECT_EQ(current(), window->grid().index(3, 1));
    window->findChild<QPushButton *>(QStringLiteral("FindPrevious"))->click();
    EXPECT_EQ(current(), window->grid().index(1, 1));
    window->findChild<QCheckBox *>(QStringLiteral("FindInTrans"))->setChecked(true);
    strFind->setText(QStringLiteral("HUN"));
    window->findChild<QPushButton *>(QStringLiteral("FindNext"))->click();
    EXPECT_EQ(current(), window->grid().index(2, 2));
    EXPECT_TRUE(gVoc->selectionModel()->isSelected(window->grid().index(2, 2)));
}

TEST_F(TForm1Test, ImportReadsTheTextsOwnLinesWhateverTheDialogsWidth)
{
    const QString longWord = QStringLiteral("word ").repeated(60).trimmed();
    const QString text = longWord + QStringLiteral("\r\n") + QStringLiteral("translation ").repeated(50) +
                         QStringLiteral("\u2028second\rzweite\n");
    // As loaded, and after the user typed a line more into the memo.
    std::vector<std::vector<ImportedPair>> results;
    for (const int width : {200, 1200}) {
        TfImport dialog;
        dialog.resize(width, 400);
        dialog.show();
        dialog.setText(text);
        QApplication::processEvents();
        results.push_back(dialog.readPairs());
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("TntMemo1"))
            ->appendPlainText(QStringLiteral("third ") + longWord + QStringLiteral("\ndritte"));
        QApplication::processEvents();
        results.push_back(dialog.readPairs());
    }
    ASSERT_EQ(results[0].size(), 2u);
    EXPECT_EQ(results[0][0].word, longWord);
    EXPECT_EQ(results[0][1].word, QStringLiteral("second"));
    EXPECT_EQ(results[0][1].translation, QStringLiteral("zweite"));
    for (size_t i : {1u, 3u}) {
        ASSERT_EQ(results[i].size(), 3u);
        EXPECT_EQ(results[i][0].translation, results[0][0].translation);
        EXPECT_EQ(results[i][2].word, QStringLiteral("third ") + longWord);
        EXPECT_EQ(results[i][2].translation, QStringLiteral("dritte"));
    }
    EXPECT_EQ(results[2].size(), 2u);
}

TEST_F(TForm1Test, ALongTextEntersTheMemoInPartsAndProceedTakesItWholeAtOnce)
{
    QStringList lines;
    for (int i = 0; i < 30000; ++i)
        lines << QStringLiteral("word %1").arg(i) << QStringLiteral("Wort %1").arg(i);
    const QString loaded = lines.join(QLatin1Char('\n'));
    // Left to the event loop, and with the first key typed at once.
    for (const bool typeAtOnce : {false, true}) {
        TfImport dialog;
        dialog.show();
        dialog.setText(lines.join(QStringLiteral("\r\n")));
        auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TntMemo1"));
        ASSERT_FALSE(dialog.textLoaded());
        EXPECT_LT(memo->blockCount(), lines.size());
        // Every pair is there before the memo holds them.
        std::vector<ImportedPair> pairs = dialog.readPairs();
        ASSERT_EQ(pairs.size(), 30000u);
        EXPECT_EQ(pairs.back().translation, QStringLiteral("Wort 29999"));

        if (!typeAtOnce) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.textLoaded(); }, 10000));
            EXPECT_EQ(memo->toPlainText(), loaded);
            EXPECT_EQ(memo->textCursor().position(), 0);
        }
        // The loading left nothing to undo; the user's own edits are read, and
        // none is overtaken by a later part of the text.
        EXPECT_FALSE(memo->document()->isUndoAvailable()) << typeAtOnce;
        memo->setFocus();
        for (const QString &line : {QStringLiteral("first"), QStringLiteral("erste")}) {
            QTest::keyClicks(memo, line);
            QTest::keyClick(memo, Qt::Key_Return);
        }
        EXPECT_TRUE(dialog.textLoaded());
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the memo is no Proceed";
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nerste\n") + loaded);
        pairs = dialog.readPairs();
        ASSERT_EQ(pairs.size(), 30001u) << typeAtOnce;
        EXPECT_EQ(pairs.front().word, QStringLiteral("first"));
        EXPECT_EQ(pairs.back().translation, QStringLiteral("Wort 29999"));
        while (memo->document()->isUndoAvailable())
            memo->undo();
        EXPECT_EQ(memo->toPlainText(), loaded);
    }
}

TEST_F(TForm1Test, AVeryLongLineEntersTheMemoInParagraphsAndComesBackWhole)
{
    // The line holds the hooked arrow that marks a continued paragraph.
    const QString longLine = QStringLiteral("a long line ").repeated(20000) + QChar(0x21AA);
    const QString text = QStringLiteral("word\r\n") + longLine + QStringLiteral("\r\nsecond\nzweite\n");
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "as loaded");
        TfImport dialog;
        dialog.show();
        dialog.setText(text);
        auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TntMemo1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.textLoaded(); }, 10000));
        EXPECT_GT(memo->blockCount(), 10) << "the long line is one paragraph";
        if (edited) {
            // Typed into the middle of the line, in a paragraph that continues it.
            QTextCursor cursor(memo->document()->findBlockByNumber(memo->blockCount() / 2));
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
            memo->setTextCursor(cursor);
            memo->setFocus();
            QTest::keyClicks(memo, QStringLiteral("XY"));
        }
        std::vector<ImportedPair> pairs = dialog.readPairs();
        ASSERT_EQ(pairs.size(), 2u);
        EXPECT_EQ(pairs[0].word, QStringLiteral("word"));
        EXPECT_EQ(pairs[0].translation.size(), longLine.size() + (edited ? 2 : 0));
        EXPECT_EQ(pairs[0].translation.remove(QStringLiteral("XY")), longLine);
        EXPECT_EQ(pairs[1].word, QStringLiteral("second"));
        EXPECT_EQ(pairs[1].translation, QStringLiteral("zweite"));
    }
}

TEST_F(TForm1Test, EditingInPlaceNeverCutsALongText)
{
    // The line editor holds 32,767 characters: a longer text is not edited in place.
    for (const int length : {30000, 40000}) {
        SCOPED_TRACE(length);
        const QString text(length, QLatin1Char('x'));
        window->grid().replaceRows({{Mark::Yes, text, QStringLiteral("t")}});
        gVoc->setFocus();
        gVoc->setCurrentIndex(window->grid().index(0, VocabularyGrid::TextColumn));
        QTest::keyClick(gVoc, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("y"));
        gVoc->endEditing();
        EXPECT_EQ(window->grid().rows().text(0), length <= 32767 ? text + QStringLiteral("y") : text);
    }
}

TEST_F(TForm1Test, LongDescriptionValuesSaveWhole)
{
    const QString author(40000, u'a');
    const QString url(40000, u'u');
    window->findChild<QLineEdit *>(QStringLiteral("eName"))->setText(author);
    window->findChild<QLineEdit *>(QStringLiteral("eURL"))->setText(url);
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("w"), QStringLiteral("t")}});
    const QString file = dir.filePath(QStringLiteral("described.lxdb"));
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(file); };
    ASSERT_TRUE(window->editor().saveAs());
    const std::optional<LoadedVocabulary> saved = readVocabulary(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->description.author, author);
    EXPECT_EQ(saved->description.url, url);
}

TEST_F(TForm1Test, NulCharactersOfAnImportAndOfAnEditAreDroppedSoTheVocabularySaves)
{
    const QByteArray bytes("cat\0s\r\nKatzen\r\n\0dog\r\nHu\0nd\r\nit's\r\nes ist\0", 41);
    window->grid().replaceRows(
        importedRows(importPairs(splitTextLines(decodeImportText(bytes)), ImportForm::LinePairs)));
    window->grid().setData(window->grid().index(2, VocabularyGrid::TranslationColumn),
                           QString::fromUtf8("es\0 ist", 7));
    const QString file = dir.filePath(QStringLiteral("imported.lxdb"));
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(file); };
    EXPECT_TRUE(window->editor().saveAs());
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();

    const std::optional<LoadedVocabulary> saved = readVocabulary(file);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->rows.size(), 3);
    EXPECT_EQ(saved->rows.row(0).text, QStringLiteral("cats"));
    EXPECT_EQ(saved->rows.row(0).translation, QStringLiteral("Katzen"));
    EXPECT_EQ(saved->rows.row(1).text, QStringLiteral("dog"));
    EXPECT_EQ(saved->rows.row(1).translation, QStringLiteral("Hund"));
    EXPECT_EQ(saved->rows.row(2).text, QStringLiteral("it's"));
    EXPECT_EQ(saved->rows.row(2).translation, QStringLiteral("es ist"));
}
