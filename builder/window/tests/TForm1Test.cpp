/*
 * Drives the vocabulary builder's main window, the import dialog and the About box through real
 * key, mouse and clipboard events, with every message box recorded by the fixture. The tests cover
 * the grid's keys, the search, deleting, importing text of any size and shape, dropping NUL
 * characters, refusing texts longer than a field keeps, and saving. A saved file is read back with
 * readVocabulary, so each check on a save goes through the file itself and not the window's state.
 */
#include "builder/document/VocabularyReader.h"
#include "builder/textio/ImportText.h"
#include "builder/window/TextEntry.h"
#include "builder/window/TfAbout.h"
#include "builder/window/TfImport.h"
#include "store/vocabulary/TLiteDB.h"
#include "builder/window/tests/TForm1Fixture.h"
#include "tests/support/PlainTextCheck.h"

#include <QAction>
#include <QFile>
#include <QKeyEvent>
#include <QClipboard>
#include <QProgressBar>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <functional>

using namespace builder;

namespace {

class TForm1Test : public TForm1Fixture
{
protected:
    // Replaces the grid with count rows, all marked Yes: row i (from 0) holds "word i+1" and "Wort
    // i+1".
    void fillRows(int count)
    {
        std::vector<GridRow> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({Mark::Yes, QStringLiteral("word %1").arg(i), QStringLiteral("Wort %1").arg(i)});
        window->grid().replaceRows(std::move(rows));
    }
    // Reads the status bar label named panel0, panel1 or panel2: the words, the active words and
    // the file's path.
    QString panel(int i) const { return window->findChild<QLabel *>(QStringLiteral("panel%1").arg(i))->text(); }
    QModelIndex current() const { return gVoc->currentIndex(); }
};

} // namespace

TEST_F(TForm1Test, StartsAsANewVocabularyWithItsCaptionAndPanels)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("New Vocabulary - Lexamore Tutor Vocabulary Builder"));
    // A new vocabulary holds one empty row, counted as common and as active; the path panel stays
    // empty until a save names a file.
    EXPECT_EQ(panel(0), QStringLiteral("Common words:1"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:1"));
    EXPECT_EQ(panel(2), QString());
    // The cursor starts in the word column, not in the mark column 0.
    EXPECT_EQ(current(), window->grid().index(0, 1));
    EXPECT_TRUE(window->editor().isPristine());
}

TEST_F(TForm1Test, MarkColumnTogglesOnEnterAndDiscardsEveryOtherKey)
{
    fillRows(3);
    gVoc->setFocus();
    gVoc->setCurrentIndex(window->grid().index(1, 0));
    // None of these keys may change the mark or move the cell: A, Backspace, Delete and Space all
    // leave row 1 at Yes.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Space})
        QTest::keyClick(gVoc, key);
    EXPECT_EQ(window->grid().index(1, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(current(), window->grid().index(1, 0)) << "a letter moved the current cell";

    // Enter toggles the mark: row 1 goes to No and the active count drops from 3 to 2; a double
    // click turns it back to 3.
    QTest::keyClick(gVoc, Qt::Key_Return);
    EXPECT_EQ(window->grid().index(1, 0).data().toString(), QStringLiteral("No"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:2"));
    QTest::mouseDClick(gVoc->viewport(), Qt::LeftButton, {}, gVoc->visualRect(window->grid().index(1, 0)).center());
    EXPECT_EQ(window->grid().index(1, 0).data().toString(), QStringLiteral("Yes"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:3"));

    // In the text columns the same keys edit the cell.
    gVoc->setCurrentIndex(window->grid().index(1, 1));
    // N both opens the in-place editor and goes into it as its first letter, so with "eu" typed
    // after it the cell reads "neu".
    QTest::keyClick(gVoc, Qt::Key_N);
    QWidget *editor = QApplication::focusWidget();
    ASSERT_NE(editor, gVoc) << "typing did not start the in-place editor";
    QTest::keyClicks(editor, QStringLiteral("eu"));
    // A command commits what is being typed.
    window->findChild<QLineEdit *>(QStringLiteral("strFind"))->setText(QStringLiteral("x"));
    // F3 searches for "x", which no row holds; what is checked is that the command first ends the
    // edit and writes "neu" to row 1.
    QTest::keyClick(editor, Qt::Key_F3);
    EXPECT_EQ(window->grid().rows().row(1).text, QStringLiteral("neu"));
}

TEST_F(TForm1Test, InsertAddsOneRecordAndTheDescriptionPageTurnsTheGridCommandsOff)
{
    fillRows(10);
    gVoc->setFocus();
    gVoc->setCurrentIndex(window->grid().index(1, 1));
    // Insert on row 1 of 10 appends the new row at the end: index 10 becomes current and the count
    // reaches 11.
    QTest::keyClick(gVoc, Qt::Key_Insert);
    EXPECT_EQ(window->grid().wordCount(), 11);
    EXPECT_EQ(current(), window->grid().index(10, 1));
    EXPECT_EQ(panel(0), QStringLiteral("Common words:11"));

    auto *pages = window->findChild<QTabWidget *>();
    pages->setCurrentIndex(1);
    // Page 1 is the description page: there Insert adds no row and the Vocabulary menu is off.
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
    // Ctrl+Shift+F is not taken for Ctrl+F; only the plain Ctrl+F below reaches the search field.
    QTest::keyClick(gVoc, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(window->findChild<QLineEdit *>(QStringLiteral("strFind"))->hasFocus());
    QTest::keyClick(gVoc, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->findChild<QLineEdit *>(QStringLiteral("strFind"))->hasFocus());
}

TEST_F(TForm1Test, DeleteRemovesTheSelectedRangeWithoutAQuestion)
{
    fillRows(10);
    // The fourth row is toggled to No, so 9 of the 10 are active.
    window->grid().toggleMark(3);   // row 4 learned
    gVoc->setFocus();
    gVoc->selectionModel()->select(QItemSelection(window->grid().index(2, 1), window->grid().index(6, 2)),
                                   QItemSelectionModel::ClearAndSelect);
    // Rows 2 to 6 ("word 3" to "word 7") go, leaving 5 with "word 8" at index 2; four of the five
    // removed were active, so the active count falls from 9 to 5.
    QTest::keyClick(gVoc, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(window->grid().wordCount(), 5);
    EXPECT_EQ(window->grid().rows().row(2).text, QStringLiteral("word 8"));
    EXPECT_EQ(panel(1), QStringLiteral("Active words:5"));

    // While a cell is being edited, Ctrl+Del and Delete edit its text and the records stay.
    gVoc->selectionModel()->setCurrentIndex(window->grid().index(0, 1), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(gVoc, Qt::Key_F2);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    // From the start of "word 1", Ctrl+Del deletes the word and its space inside the editor,
    // leaving "1"; Delete then removes that too.
    QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("1"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QString());
    // Ending the edit writes the empty text to row 0, and the grid still holds five records.
    gVoc->endEditing();
    EXPECT_EQ(window->grid().wordCount(), 5);
    EXPECT_EQ(window->grid().rows().text(0), QString());

    // The search field is no text editor of the grid: there Ctrl+Del deletes records.
    window->findChild<QLineEdit *>(QStringLiteral("strFind"))->setFocus();
    // With the search field focused, the same key reaches the window's delete command, and the
    // count falls from 5 to 4.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(window->grid().wordCount(), 4);
}

TEST_F(TForm1Test, FindSelectsTheCellsForwardAndBackWithoutTakingTheFocus)
{
    // Rows 1 and 3 hold "abc" in both columns, yet the cursor stays in the word column until
    // FindInTrans is checked.
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("cat"), QStringLiteral("Katze")},
                                {Mark::Yes, QStringLiteral("xabcx"), QStringLiteral("abc")},
                                {Mark::Yes, QStringLiteral("dog"), QStringLiteral("Hund")},
                                {Mark::Yes, QStringLiteral("ABC"), QStringLiteral("abc")}});
    auto *strFind = window->findChild<QLineEdit *>(QStringLiteral("strFind"));
    strFind->setFocus();
    strFind->setText(QStringLiteral("abc"));
    gVoc->setCurrentIndex(window->grid().index(0, 1));
    // Enter in the search field finds forward from row 0: "cat" fails, and "xabcx" in row 1 holds
    // the text inside it.
    QTest::keyClick(strFind, Qt::Key_Return);
    EXPECT_EQ(current(), window->grid().index(1, 1));
    QTest::keyClick(strFind, Qt::Key_F3, Qt::ShiftModifier);
    // Row 3's "ABC" matches "abc", so the search ignores case; the grid's current cell moves while
    // the focus stays in the search field.
    EXPECT_EQ(current(), window->grid().index(3, 1));
    EXPECT_TRUE(strFind->hasFocus());
    QTest::keyClick(strFind, Qt::Key_F3);   // the last row: nothing further
    EXPECT_EQ(current(), window->grid().index(3, 1));
    window->findChild<QPushButton *>(QStringLiteral("FindPrevious"))->click();
    // FindPrevious from row 3 passes "dog" and stops at row 1.
    EXPECT_EQ(current(), window->grid().index(1, 1));
    window->findChild<QCheckBox *>(QStringLiteral("FindInTrans"))->setChecked(true);
    strFind->setText(QStringLiteral("HUN"));
    window->findChild<QPushButton *>(QStringLiteral("FindNext"))->click();
    // With translations searched, "HUN" matches "Hund" in row 2, column 2, and that cell is
    // selected as well as current.
    EXPECT_EQ(current(), window->grid().index(2, 2));
    EXPECT_TRUE(gVoc->selectionModel()->isSelected(window->grid().index(2, 2)));
}

TEST_F(TForm1Test, ImportReadsTheTextsOwnLinesWhateverTheDialogsWidth)
{
    // 60 words joined by spaces: 299 characters, which the memo wraps in the narrow dialog; the
    // pairs read must not depend on that.
    const QString longWord = QStringLiteral("word ").repeated(60).trimmed();
    // CRLF, a lone CR, LF and U+2028 each end a line: four lines, so two pairs in line pairs form.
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
        // Unedited, readPairs takes the loaded lines; after the append below, the memo is modified
        // and its text is read back through memoLines.
        results.push_back(dialog.readPairs());
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("TntMemo1"))
            ->appendPlainText(QStringLiteral("third ") + longWord + QStringLiteral("\ndritte"));
        QApplication::processEvents();
        results.push_back(dialog.readPairs());
    }
    // Indices 0 and 2 hold the pairs as loaded at 200 and 1200 pixels, 1 and 3 the pairs after the
    // append.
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
    // 60,000 lines of about 10 characters: far more than the first part's 1,000 paragraphs, but
    // under MemoCharacters, so all of it ends up editable.
    QStringList lines;
    for (int i = 0; i < 30000; ++i)
        lines << QStringLiteral("word %1").arg(i) << QStringLiteral("Wort %1").arg(i);
    const QString loaded = lines.join(QLatin1Char('\n'));
    // Left to the event loop, and with the first key typed at once.
    for (const bool typeAtOnce : {false, true}) {
        TfImport dialog;
        dialog.show();
        // Loaded with CRLF, compared with LF: the memo keeps one paragraph per line and no line
        // end of its own.
        dialog.setText(lines.join(QStringLiteral("\r\n")));
        auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TntMemo1"));
        // setText shows only the first part and leaves the rest to the timer, so right after it
        // the memo lacks most of the lines.
        ASSERT_FALSE(dialog.textLoaded());
        EXPECT_LT(memo->blockCount(), lines.size());
        // Every pair is there before the memo holds them.
        std::vector<ImportedPair> pairs = dialog.readPairs();
        // The memo is still unmodified, so readPairs reads the loaded lines: all 30,000 pairs come
        // back before the memo holds them.
        ASSERT_EQ(pairs.size(), 30000u);
        EXPECT_EQ(pairs.back().translation, QStringLiteral("Wort 29999"));

        if (!typeAtOnce) {
            // The single-shot timer restarts after each part until textLoaded; the cursor stays at
            // 0 because every later part goes in through a cursor of its own.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.textLoaded(); }, 10000));
            EXPECT_EQ(memo->toPlainText(), loaded);
            EXPECT_EQ(memo->textCursor().position(), 0);
        }
        // The loading left nothing to undo; the user's own edits are read, and
        // none is overtaken by a later part of the text.
        EXPECT_FALSE(memo->document()->isUndoAvailable()) << typeAtOnce;
        // In the typeAtOnce run the first key press meets the event filter, which loads the rest
        // before the key is handled; the typed lines go in at the start, where the cursor is.
        memo->setFocus();
        for (const QString &line : {QStringLiteral("first"), QStringLiteral("erste")}) {
            QTest::keyClicks(memo, line);
            QTest::keyClick(memo, Qt::Key_Return);
        }
        EXPECT_TRUE(dialog.textLoaded());
        EXPECT_TRUE(dialog.isVisible()) << "Enter in the memo is no Proceed";
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("first\nerste\n") + loaded);
        pairs = dialog.readPairs();
        // Two typed lines make one more pair, 30,001, with the typed pair first.
        ASSERT_EQ(pairs.size(), 30001u) << typeAtOnce;
        EXPECT_EQ(pairs.front().word, QStringLiteral("first"));
        EXPECT_EQ(pairs.back().translation, QStringLiteral("Wort 29999"));
        // Loading ran with undo off, so undoing everything takes back only the typed keys and
        // leaves the loaded text whole.
        while (memo->document()->isUndoAvailable())
            memo->undo();
        EXPECT_EQ(memo->toPlainText(), loaded);
    }
}

TEST_F(TForm1Test, AVeryLongLineEntersTheMemoInParagraphsAndComesBackWhole)
{
    // The line holds the hooked arrow that marks a continued paragraph.
    const QString longLine = QStringLiteral("a long line ").repeated(20000) + QChar(0x21AA);
    // The text already holds U+21AA, so markNotIn falls back to U+E000 for the mark and the arrow
    // is read back as text. The long line has 240,001 characters: 60 paragraphs of 4,000 and one
    // of a single character.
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
            // The middle block is one of the long line's continued paragraphs; three steps from
            // its start pass its mark and two characters, so "XY" goes in after the mark and the
            // paragraph still joins the one before.
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 3);
            memo->setTextCursor(cursor);
            memo->setFocus();
            QTest::keyClicks(memo, QStringLiteral("XY"));
        }
        std::vector<ImportedPair> pairs = dialog.readPairs();
        ASSERT_EQ(pairs.size(), 2u);
        EXPECT_EQ(pairs[0].word, QStringLiteral("word"));
        // Edited, the line is two characters longer and, with "XY" taken out, exactly as loaded:
        // the marks added nothing to it and took nothing from it.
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
        // 30,000 plus "y" is 30,001, inside 32,767, so the key lands; at 40,000 the text stays as
        // it was, neither cut to fit nor extended.
        EXPECT_EQ(window->grid().rows().text(0), length <= 32767 ? text + QStringLiteral("y") : text);
    }
}

TEST_F(TForm1Test, LongDescriptionValuesSaveWhole)
{
    // 40,000 characters each, beyond the 32,767 a cell edits in place: the description fields keep
    // them, and the save and the read bring them back whole.
    const QString author(40000, u'a');
    const QString url(40000, u'u');
    window->findChild<QLineEdit *>(QStringLiteral("eName"))->setText(author);
    window->findChild<QLineEdit *>(QStringLiteral("eURL"))->setText(url);
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("w"), QStringLiteral("t")}});
    const QString file = dir.filePath(QStringLiteral("described.lxdb"));
    // saveAs takes this path from askSavePath instead of asking.
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(file); };
    ASSERT_TRUE(window->editor().saveAs());
    const std::optional<LoadedVocabulary> saved = readVocabulary(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->description.author, author);
    EXPECT_EQ(saved->description.url, url);
}

TEST_F(TForm1Test, NulCharactersOfAnImportAndOfAnEditAreDroppedSoTheVocabularySaves)
{
    // The length 41 is given because the literal holds NULs, where a length taken from the string
    // itself would stop. Its six lines make three pairs, each with NULs inside or at an end.
    const QByteArray bytes("cat\0s\r\nKatzen\r\n\0dog\r\nHu\0nd\r\nit's\r\nes ist\0", 41);
    window->grid().replaceRows(importRows(TextLines(decodeImportText(bytes)), ImportForm::LinePairs));
    // An edit through the model brings a NUL into row 2's translation; the save must drop it too.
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

namespace {

// The description fields by name, and the grid's cell editor.
enum class Entry { ShortDescription, Author, EMail, Url, Description, Cell };

} // namespace

TEST_F(TForm1Test, NulCharactersArePastedNowhereAndAFileMadeWithThemSavesEveryRowWithout)
{
    const QString withNul = QString::fromUtf8("a\0b", 3);
    const QString ab = QStringLiteral("ab");
    const struct
    {
        const char *name;   // object name of the field; none for the cell
        Entry entry;
    } cases[] = {
        {"eShortDesc", Entry::ShortDescription}, {"eName", Entry::Author}, {"eEMail", Entry::EMail},
        {"eURL", Entry::Url}, {"mDesc", Entry::Description}, {nullptr, Entry::Cell},
    };
    // One row, so the cell case has a translation to paste into; its "ab" then reaches the file.
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("w"), QStringLiteral("t")}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name ? c.name : "cell");
        // "a", NUL, "b", built with the explicit length 3 so that the NUL is kept.
        QGuiApplication::clipboard()->setText(withNul);
        if (c.entry == Entry::Description) {
            auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("mDesc"));
            memo->clear();
            memo->paste();
            EXPECT_EQ(memo->toPlainText(), ab);
        } else if (c.entry == Entry::Cell) {
            gVoc->setFocus();
            gVoc->setCurrentIndex(window->grid().index(0, VocabularyGrid::TranslationColumn));
            QTest::keyClick(gVoc, Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->clear();
            editor->paste();
            EXPECT_EQ(editor->text(), ab);
            gVoc->endEditing();
        } else {
            auto *edit = window->findChild<QLineEdit *>(QLatin1String(c.name));
            edit->clear();
            edit->paste();
            EXPECT_EQ(edit->text(), ab);
        }
    }
    const QString file = dir.filePath(QStringLiteral("pasted.lxdb"));
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(file); };
    ASSERT_TRUE(window->editor().saveAs());
    // No message box came up during the save; read back, each field and the cell hold "ab".
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    std::optional<LoadedVocabulary> saved = readVocabulary(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rows.row(0).translation, ab);
    for (const QString &value : {saved->description.description, saved->description.shortDescription,
                                 saved->description.author, saved->description.email, saved->description.url})
        EXPECT_EQ(value, ab);

    // Another tool's file with NULs inside its texts: read whole, saved back without them.
    const QString made = dir.filePath(QStringLiteral("made.lxdb"));
    {
        // The file is written straight through TLiteDB, outside the builder, with texts cast from
        // bytes that hold NULs; the braces close it before openVoc reads it.
        store::TLiteDB db(made);
        ASSERT_TRUE(db.RunQuery("CREATE TABLE Data (Text1 Text, Text2 Text, Active Integer);"
                                "INSERT INTO Data VALUES (CAST(X'61006200' AS TEXT), CAST(X'00630064' AS TEXT), 1),"
                                " ('plain', 'row', 0), (CAST(X'00' AS TEXT), 'nul alone', 1);"
                                "CREATE TABLE Desc (Name Text, Value Text);"
                                "INSERT INTO Desc VALUES ('Desc_1', CAST(X'64006573' AS TEXT)),"
                                " ('author', CAST(X'41006E6E' AS TEXT)), ('shortdesc', CAST(X'730068' AS TEXT))"));
    }
    // The description fields show the texts without their NULs.
    ASSERT_TRUE(window->editor().openVoc(made));
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("eName"))->text(), QStringLiteral("Ann"));
    EXPECT_EQ(window->findChild<QLineEdit *>(QStringLiteral("eShortDesc"))->text(), QStringLiteral("sh"));
    EXPECT_EQ(window->findChild<QPlainTextEdit *>(QStringLiteral("mDesc"))->toPlainText(), QStringLiteral("des"));
    // saveVoc writes back to the same file; read again, the plain row comes first and the row
    // whose text held only a NUL has an empty text.
    ASSERT_TRUE(window->editor().saveVoc());
    saved = readVocabulary(made);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->rows.size(), 3);
    EXPECT_EQ(saved->rows.row(0).text, QStringLiteral("plain"));
    EXPECT_EQ(saved->rows.row(1).text, ab);
    EXPECT_EQ(saved->rows.row(1).translation, QStringLiteral("cd"));
    EXPECT_EQ(saved->rows.row(2).text, QString());
    EXPECT_EQ(saved->description.author, QStringLiteral("Ann"));
}

TEST_F(TForm1Test, ACellRefusesAPasteLongerThanItEditsInPlaceAndSaysSo)
{
    // 40,000 characters and 10 MiB, both past the 32,767 the cell's editor takes.
    const qsizetype lengths[] = {40000, 10 * 1024 * 1024};
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("kept"), QStringLiteral("t")}});
    for (const qsizetype length : lengths) {
        SCOPED_TRACE(length);
        shown.clear();
        QGuiApplication::clipboard()->setText(QString(length, u'x'));
        gVoc->setFocus();
        gVoc->setCurrentIndex(window->grid().index(0, VocabularyGrid::TextColumn));
        QTest::keyClick(gVoc, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->paste();
        // The paste is refused whole: the editor keeps "kept", and no cut part of the paste goes
        // in.
        EXPECT_EQ(editor->text(), QStringLiteral("kept"));
        // The message is not there yet when paste returns; the test waits up to 5 seconds for the
        // event loop to bring it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
        EXPECT_EQ(shown.front(), tooLongForCellText(length));
        gVoc->endEditing();
        EXPECT_EQ(window->grid().rows().text(0), QStringLiteral("kept"));
    }
    // A description field takes such a paste whole.
    QGuiApplication::clipboard()->setText(QString(40000, u'y'));
    auto *shortDescription = window->findChild<QLineEdit *>(QStringLiteral("eShortDesc"));
    shortDescription->clear();
    shortDescription->paste();
    // A description field has no such bound: all 40,000 characters go in.
    EXPECT_EQ(shortDescription->text().size(), 40000);
}

TEST_F(TForm1Test, AFailedSaveAsKeepsTheDocumentsNameForTitleStatusBarAndTheNextSave)
{
    const QString file = dir.filePath(QStringLiteral("kept.lxdb"));
    window->grid().replaceRows({{Mark::Yes, QStringLiteral("w"), QStringLiteral("t")}});
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(file); };
    ASSERT_TRUE(window->editor().saveAs());
    const QString title = window->windowTitle();

    // The folder "missing" is never made, so this save fails.
    const QString unwritable = dir.filePath(QStringLiteral("missing/other.lxdb"));
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(unwritable); };
    shown.clear();
    EXPECT_FALSE(window->editor().saveAs());
    EXPECT_FALSE(shown.isEmpty()) << "the failure is said";
    // The failure leaves the document's name, the title and the path panel on the last good file.
    EXPECT_EQ(window->editor().fileName(), file);
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_EQ(panel(2), file);
    window->grid().setText(0, VocabularyGrid::TextColumn, QStringLiteral("again"));
    // A plain save then goes to that kept file, as reading back "again" shows.
    ASSERT_TRUE(window->editor().save());
    EXPECT_EQ(readVocabulary(file)->rows.row(0).text, QStringLiteral("again"));
}

TEST_F(TForm1Test, AnImportThatFindsNoPairSaysSo)
{
    const struct
    {
        const char *name;
        const char *text;
        bool separated;
        bool found;
    } cases[] = {
        {"a word without its translation", "one line only", false, false},
        {"no line with the separator", "a - b", true, false},
        {"a pair", "a = b", true, true},
    };
    // Line pairs need two lines, so a single line gives no pair; "a - b" lacks the default
    // separator " = ", so only "a = b" gives a pair, with the word "a".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        const QString file = dir.filePath(QStringLiteral("text.txt"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.text);
        out.close();
        // runImportDialog replaces the dialog's run: it clicks rStringSeparator when the case is
        // separated and returns true, as Proceed would.
        window->runImportDialog = [&](TfImport &dialog) {
            if (c.separated)
                dialog.findChild<QRadioButton *>(QStringLiteral("rStringSeparator"))->click();
            return true;
        };
        // Reset before each case, so a row 0 text of "a" can only come from this import.
        window->grid().reset();
        window->importFile(file);
        EXPECT_EQ(window->grid().rows().text(0), c.found ? QStringLiteral("a") : QString());
        // Exactly one message, and only when nothing was found.
        EXPECT_EQ(shown, c.found ? QStringList()
                                 : QStringList{QStringLiteral("No word pairs were found in the text: nothing was imported.")});
    }
}

// The status bar shows the file's path, the About box the links file's texts:
// every label of the window and its dialogs shows text as written.
TEST_F(TForm1Test, EveryLabelShowsTextAsWritten)
{
    // A named pipe under the temporary folder; opened() records whether anything ever opened it.
    plaintext::WatchedFifo fifo(dir.path() + QStringLiteral("/picture"));
    ASSERT_TRUE(fifo.made());
    const QList<plaintext::Case> texts = plaintext::hostileTexts(fifo.path());
    plaintext::expectLabelsShowAsWritten(*window, texts, "the builder");
    // The About box takes two of the texts as its links; each shows as its caption only when its
    // scheme starts with http.
    TfAbout about(texts[0].text, texts[1].text);
    plaintext::expectLabelsShowAsWritten(about, texts, "the builder's About box");
    TfImport import;
    plaintext::expectLabelsShowAsWritten(import, texts, "the import dialog");
    // Nothing opened the pipe whose path the texts were built with.
    EXPECT_FALSE(fifo.opened());
}

TEST_F(TForm1Test, TheDescriptionRefusesWhatWouldMakeItLongerThanAVocabularyKeeps)
{
    auto *memo = window->findChild<QPlainTextEdit *>(QStringLiteral("mDesc"));
    ASSERT_NE(memo, nullptr);
    window->findChild<QTabWidget *>()->setCurrentIndex(1);
    const QString emoji = QString::fromUtf8("\xf0\x9f\x90\x95");
    const QString e = QString::fromUtf8("\xc3\xa9");
    // 24,998 one-byte characters: two bytes below the 25,000 that the cases show the description
    // keeps.
    const QString base(24998, u'x');
    // Selects the last four x's and pastes the four-byte emoji over them: 24,994 + 4 = 24,998
    // bytes, as many as before.
    const auto pasteOverLastFour = [&] {
        QTextCursor cursor = memo->textCursor();
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
        memo->setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(emoji);
        memo->paste();
    };
    const struct
    {
        const char *name;
        std::function<void()> add;
        QString result;
        bool told;
    } cases[] = {
        {"an emoji pasted", [&] { QGuiApplication::clipboard()->setText(emoji); memo->paste(); }, base, true},
        {"a two-byte letter typed", [&] {
             QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, e);
             // A press that carries the text é and no key code, so the memo takes it as typed text
             // only.
             QApplication::sendEvent(memo, &press);
         }, base + e, false},
        {"three letters typed", [&] { QTest::keyClicks(memo, QStringLiteral("abc")); }, base + QStringLiteral("ab"), true},
        {"three line ends", [&] { for (int i = 0; i < 3; ++i) QTest::keyClick(memo, Qt::Key_Return); },
         base + QStringLiteral("\n\n"), true},
        {"a paste over a selection as long", pasteOverLastFour, QString(24994, u'x') + emoji, false},
    };
    // From 24,998 bytes the emoji would make 25,002 and is refused, é makes 25,000 and goes in,
    // and the third letter or the third Enter would make 25,001.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from the base, with the cursor at its end and the message list
        // empty.
        memo->setPlainText(base);
        memo->moveCursor(QTextCursor::End);
        memo->setFocus();
        shown.clear();
        c.add();
        EXPECT_EQ(memo->toPlainText(), c.result);
        EXPECT_EQ(!shown.isEmpty(), c.told) << shown.join('\n').toStdString();
        if (c.told) {
            // The refusals come at 25,002 and at 25,001 bytes, so only the messages' first 30
            // characters are compared.
            EXPECT_EQ(shown.front().left(30), refusedDescriptionText(25001).left(30));
        }
    }
}

TEST_F(TForm1Test, ATextTooLongToEditIsShownInPartReadOnlyAndImportedWhole)
{
    // 300,000 lines: far more than the memo holds.
    QString text;
    // Each pair adds two lines of 14 to 19 characters: 300,000 lines and more than 4 million
    // characters, past MemoCharacters.
    constexpr int Pairs = 150000;
    for (int i = 0; i < Pairs; ++i)
        text += QStringLiteral("word number %1\nWort Nummer %1\n").arg(i);
    ASSERT_GT(text.size(), TfImport::MemoCharacters);
    TfImport dialog;
    dialog.show();
    dialog.setText(text);
    auto *memo = dialog.findChild<QPlainTextEdit *>(QStringLiteral("TntMemo1"));
    memo->setFocus();
    // A shortcut of the dialog is no edit: it brings nothing in.
    QTest::keyClick(memo, Qt::Key_W, Qt::AltModifier);
    EXPECT_FALSE(dialog.textLoaded());
    // Loading stops once MemoCharacters are shown, which counts as loaded for a text shown in
    // part.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.textLoaded(); }, 10000));
    QApplication::processEvents();
    // A part ends only after the line that passes the bound, so the memo may run past
    // MemoCharacters by up to one paragraph; these lines are far shorter than 4,000.
    EXPECT_LE(memo->toPlainText().size(), TfImport::MemoCharacters + 4000);
    // Shown in part, the memo stays read-only, so the typed letters go nowhere.
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(dialog.findChild<QLabel *>(QStringLiteral("partShown"))->isVisible());
    QTest::keyClicks(memo, QStringLiteral("typed"));
    EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("typed")));

    // request moves out all the loaded lines, not just the memo's part; the closing line end adds
    // no empty line, so there are 300,000.
    const ImportRequest request = dialog.request();
    EXPECT_EQ(request.lines.size(), 2 * Pairs);
    const GridRows rows = importRows(request.lines, request.form);
    // Line pairs form, the default, gives 150,000 rows, and the last row holds pair 149,999.
    ASSERT_EQ(rows.size(), Pairs);
    EXPECT_EQ(rows.translation(Pairs - 1), QStringLiteral("Wort Nummer %1").arg(Pairs - 1));
}
