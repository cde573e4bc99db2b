// The main window on a real X server: mouse clicks and keys from xdotool, the
// size hints the window manager would follow.
#include "builder/window/tests/TForm1Fixture.h"
#include "tests/x11/X11TestSupport.h"

#include "builder/document/VocabularyReader.h"
#include "builder/window/TfImport.h"

#include <QFile>
#include <cstdio>
#include <functional>

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace builder;

namespace {

class TForm1UnderXTest : public TForm1Fixture
{
protected:
    // A real click on the cell's middle, with a modifier key held ("shift", "ctrl") or none.
    void click(int row, const QString &modifier)
    {
        // The view's visual rectangle is in viewport coordinates, so the cell's centre is mapped
        // to screen coordinates, which is what xdotool's mousemove expects.
        const QModelIndex cell = window->grid().index(row, VocabularyGrid::TextColumn);
        const QPoint at = gVoc->viewport()->mapToGlobal(gVoc->visualRect(cell).center());
        // --sync makes xdotool wait until the pointer has actually moved before the click that
        // follows.
        QStringList arguments{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                              QString::number(at.y())};
        // The modifier is pressed before the click and released after it, so it is held only for
        // this click; with an empty modifier the command is just move and click.
        if (!modifier.isEmpty())
            arguments << QStringLiteral("keydown") << modifier;
        arguments << QStringLiteral("click") << QStringLiteral("1");
        if (!modifier.isEmpty())
            arguments << QStringLiteral("keyup") << modifier;
        // An ASSERT here only leaves click(), not the test, so the wait below still runs after a
        // failed xdotool call.
        ASSERT_TRUE(x11test::xdotool(arguments));
        // xdotool returns once X has the events, not once Qt has handled them; waiting for the
        // clicked cell to become current keeps the next click from overtaking this one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return gVoc->currentIndex() == cell; }, 5000)) << "row " << row;
    }

};

} // namespace

TEST_F(TForm1UnderXTest, DeleteRemovesExactlyTheRowsShownSelected)
{
    struct Click
    {
        int row;
        const char *modifier;
    };
    // Row r holds the word r+1, so in "a Shift range" rows 1 to 4 (words 2 to 5) go and "1 6"
    // stays; in "a Shift click after a Ctrl click" the range runs from the Ctrl-clicked row 3 to
    // row 5, leaving "1 2 3".
    const struct
    {
        const char *name;
        std::vector<Click> clicks;
        const char *left;   // the words of the rows left; the others were shown selected
    } cases[] = {
        {"one row", {{2, ""}}, "1 2 4 5 6"},
        {"a Shift range", {{1, ""}, {4, "shift"}}, "1 6"},
        {"a Shift range upwards", {{4, ""}, {1, "shift"}}, "1 6"},
        {"a Ctrl click after a click", {{1, ""}, {4, "ctrl"}}, "1 2 3 4 6"},
        {"a Ctrl click inside a Shift range", {{0, ""}, {3, "shift"}, {2, "ctrl"}}, "1 2 4 5 6"},
        {"a Shift click after a Ctrl click", {{1, ""}, {3, "ctrl"}, {5, "shift"}}, "1 2 3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The six rows are rebuilt for every case, so each case starts from the same words "1" to
        // "6" whatever the previous one deleted.
        std::vector<GridRow> rows;
        for (int i = 1; i <= 6; ++i)
            rows.push_back({Mark::Yes, QString::number(i), QStringLiteral("Wort %1").arg(i)});
        window->grid().replaceRows(rows);
        QTest::qWait(QApplication::doubleClickInterval() + 50);   // no click of the case before makes a double-click
        for (const Click &step : c.clicks)
            click(step.row, QLatin1String(step.modifier));

        // What the view paints as selected is read before the delete, so the test compares the
        // deletion with what the user saw, not only with the expected words.
        QStringList shownSelected;
        for (int row = 0; row < window->grid().wordCount(); ++row) {
            if (gVoc->selectionModel()->isSelected(window->grid().index(row, VocabularyGrid::TextColumn)))
                shownSelected.append(window->grid().rows().text(row));
        }
        ASSERT_TRUE(x11test::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+Delete")}));
        // Any deletion ends this wait; the exact rows removed are checked afterwards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->grid().wordCount() < 6; }, 5000));
        QStringList left;
        for (int row = 0; row < window->grid().wordCount(); ++row)
            left.append(window->grid().rows().text(row));
        EXPECT_EQ(left.join(QLatin1Char(' ')).toStdString(), c.left);
        // Exactly the rows shown selected went.
        QStringList all = left + shownSelected;
        // The sort is on strings, which orders the single-digit words numerically; the sorted join
        // is "1 2 3 4 5 6" only if the rows left and the rows shown selected split the six words
        // with none shared or missing.
        all.sort();
        EXPECT_EQ(all.join(QLatin1Char(' ')).toStdString(), "1 2 3 4 5 6")
            << "shown selected: " << shownSelected.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(TForm1UnderXTest, TheWindowManagerIsAskedForAnOuterSizeOfAtLeast760By530)
{
    // Xvfb has no window manager, so the window has no frame: its own minimum
    // is the whole outer minimum.
    QProcess xprop;
    // winId() gives the native X window id; xprop prints that window's WM_NORMAL_HINTS property,
    // which holds the minimum size the window asked for.
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("WM_NORMAL_HINTS")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QString hints = QString::fromUtf8(xprop.readAllStandardOutput());
    const QRegularExpressionMatch minimum =
        QRegularExpression(QStringLiteral("minimum size: (\\d+) by (\\d+)")).match(hints);
    ASSERT_TRUE(minimum.hasMatch()) << hints.toStdString();
    // The minimum asked for must be exactly 760 by 530, while the frame geometry below only has to
    // reach it.
    EXPECT_EQ(QSize(minimum.captured(1).toInt(), minimum.captured(2).toInt()), QSize(760, 530));
    EXPECT_GE(window->frameGeometry().width(), 760);
    EXPECT_GE(window->frameGeometry().height(), 530);
}

// How the window painted while long work ran: the grid is asked to repaint
// every 50 ms and each paint it gets is timed.
struct Painting
{
    // Milliseconds from the start of the work until work() returned.
    qint64 workMs = 0;
    // The longest stretch without a paint, counting from the start to the first paint and from the
    // last paint to the end.
    qint64 longestGapMs = 0;
    // Whether the progress bar was visible at any tick of the timer.
    bool progressShown = false;
};

// The timer and the paint events fire only while the event loop runs, so the gaps measure how
// often work() lets it run.
Painting paintingDuring(TForm1 &window, GridView &grid, const std::function<void()> &work)
{
    QElapsedTimer clock;
    std::vector<qint64> paints;
    Painting painting;
    struct PaintClock : QObject
    {
        std::function<void()> painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                painted();
            return false;
        }
    } paintClock;
    paintClock.painted = [&] { paints.push_back(clock.elapsed()); };
    grid.viewport()->installEventFilter(&paintClock);
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("workProgress"));
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        grid.viewport()->update();
        painting.progressShown = painting.progressShown || bar->isVisible();
    });
    clock.start();
    ticker.start();
    work();
    painting.workMs = clock.elapsed();
    ticker.stop();
    grid.viewport()->removeEventFilter(&paintClock);
    // With paints at 40, 300 and 1250 ms and work lasting 1400 ms, the gaps are 40, 260, 950 and
    // 150, giving 950; with no paint at all the gap is the whole work time.
    painting.longestGapMs = paints.empty() ? painting.workMs : paints.front();
    for (size_t i = 1; i < paints.size(); ++i)
        painting.longestGapMs = std::max(painting.longestGapMs, paints[i] - paints[i - 1]);
    if (!paints.empty())
        painting.longestGapMs = std::max(painting.longestGapMs, painting.workMs - paints.back());
    // The progress bar must be hidden again once the work has returned.
    EXPECT_FALSE(bar->isVisible());
    return painting;
}

// A key typed while long work runs reaches the grid's editor after it.
void typeDuringWork(int afterMs = 700)
{
    // The shot fires only while the event loop runs, so the key is typed during the work;
    // startDetached does not wait for xdotool to finish.
    QTimer::singleShot(afterMs, [] {
        QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("q")});
    });
}

// The key counts as arrived when the focused widget is a line editor holding exactly "q", that is,
// typing opened an editor in the grid.
bool typedKeyArrived()
{
    return QTest::qWaitFor(
        [&] {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return editor && editor->text() == QStringLiteral("q");
        },
        10000);
}

void expectPaintedThroughout(const Painting &painting)
{
    std::printf("work %lld ms, longest paint gap %lld ms\n", painting.workMs, painting.longestGapMs);
    EXPECT_LT(painting.longestGapMs, 1000) << "the work took " << painting.workMs << " ms";
    // The progress bar is required only when the work lasted at least 700 ms.
    EXPECT_TRUE(painting.progressShown || painting.workMs < 700) << "the work took " << painting.workMs << " ms";
}

TEST_F(TForm1UnderXTest, ALongSaveKeepsPaintingShowsItsProgressAndLosesNoKey)
{
    constexpr qsizetype Pairs = 1000000;
    GridRows rows;
    // Room is reserved for all pairs and about 24 bytes of text each.
    rows.reserve(Pairs, Pairs * 24);
    for (qsizetype i = 0; i < Pairs; ++i) {
        const QByteArray n = QByteArray::number(i);
        rows.append(Mark::Yes, QByteArrayView("word " + n), QByteArrayView("Wort " + n));
    }
    window->grid().replaceRows(std::move(rows));
    gVoc->setFocus();
    // With the first text cell current, the typed "q" starts editing in that cell.
    gVoc->setCurrentIndex(window->grid().index(0, VocabularyGrid::TextColumn));

    // The grid is asked to repaint every 50 ms; each paint it gets is timed.
    // At the first of those requests, while the save runs, a key is typed;
    // when it reaches the grid is timed too.
    QElapsedTimer clock;
    std::vector<qint64> paints;
    bool progressShown = false;
    qint64 typedAt = -1, keyAt = -1;
    struct EventClock : QObject
    {
        std::function<void(QEvent *)> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            seen(event);
            return false;
        }
    } paintClock, keyClock;
    paintClock.seen = [&](QEvent *event) {
        if (event->type() == QEvent::Paint)
            paints.push_back(clock.elapsed());
    };
    keyClock.seen = [&](QEvent *event) {
        // Only the first press of Q is timed, so later repeats do not move keyAt.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Q && keyAt < 0)
            keyAt = clock.elapsed();
    };
    gVoc->viewport()->installEventFilter(&paintClock);
    gVoc->installEventFilter(&keyClock);
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gVoc->viewport()->update();
        progressShown = progressShown || window->findChild<QProgressBar *>(QStringLiteral("workProgress"))->isVisible();
        // The key is typed on the first tick only, and that tick comes only once the save lets the
        // event loop run.
        if (typedAt < 0) {
            // xdotool has handed the key to the X server when it returns.
            EXPECT_TRUE(x11test::xdotool({QStringLiteral("type"), QStringLiteral("q")}));
            typedAt = clock.elapsed();
        }
    });

    const QString file = dir.filePath(QStringLiteral("large.lxdb"));
    // The save path is given directly, so saveAs() opens no file dialog.
    window->editor().askSavePath = [&](const QString &) { return std::optional<QString>(file); };
    clock.start();
    ticker.start();
    ASSERT_TRUE(window->editor().saveAs());
    const qint64 saveTime = clock.elapsed();
    ticker.stop();
    gVoc->viewport()->removeEventFilter(&paintClock);

    qint64 longest = paints.empty() ? saveTime : paints.front();
    for (size_t i = 1; i < paints.size(); ++i)
        longest = std::max(longest, paints[i] - paints[i - 1]);
    if (!paints.empty())
        longest = std::max(longest, saveTime - paints.back());
    EXPECT_LT(longest, 1000) << "save took " << saveTime << " ms";
    EXPECT_TRUE(progressShown || saveTime < 700) << "save took " << saveTime << " ms";
    EXPECT_FALSE(window->findChild<QProgressBar *>(QStringLiteral("workProgress"))->isVisible());

    ASSERT_GE(typedAt, 0);
    // A key typed after the save had ended would test nothing.
    ASSERT_LT(typedAt, saveTime) << "the save must last long enough to type into";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            return editor && editor->text() == QStringLiteral("q");
        },
        10000)) << "the key typed during the save is not lost";
    // The key is held back while the save runs and reaches the grid only after it ended, yet is
    // not dropped.
    EXPECT_GE(keyAt, saveTime) << "the key reached the grid while the save ran (typed at " << typedAt << " ms)";
    gVoc->removeEventFilter(&keyClock);
    // Reading the file back checks that all million rows were written.
    const std::optional<LoadedVocabulary> saved = readVocabulary(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rows.size(), Pairs);
}

TEST_F(TForm1UnderXTest, ALongImportAndExportKeepPaintingShowTheirProgressAndLoseNoKey)
{
    constexpr qsizetype Pairs = 1000000;
    QByteArray text;
    text.reserve(Pairs * 24);
    for (qsizetype i = 0; i < Pairs; ++i)
        text += "word " + QByteArray::number(i) + "\r\nWort " + QByteArray::number(i) + "\r\n";
    const QString textFile = dir.filePath(QStringLiteral("long.txt"));
    QFile out(textFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text);
    out.close();
    // The million-pair text is freed before the import loads the same data again.
    text.clear();

    // Proceed while the memo still fills in, as the dialog invites; the key
    // comes while the pairs are read.
    window->runImportDialog = [](TfImport &dialog) {
        // The dialog is shown and given 200 ms to start filling before the import goes ahead; the
        // key follows 100 ms later, while the pairs are still being read.
        dialog.show();
        QTest::qWait(200);
        typeDuringWork(100);
        return true;
    };
    gVoc->setFocus();
    expectPaintedThroughout(paintingDuring(*window, *gVoc, [&] {
        window->importFile(textFile);
        // The first text cell is made current after the import, since the import replaces the
        // rows.
        gVoc->setCurrentIndex(window->grid().index(0, VocabularyGrid::TextColumn));
    }));
    ASSERT_EQ(window->grid().wordCount(), Pairs);
    EXPECT_EQ(window->grid().rows().translation(Pairs - 1), QStringLiteral("Wort 999999"));
    EXPECT_TRUE(typedKeyArrived());
    // Ending the edit writes the typed "q" into row 0, replacing "word 0".
    gVoc->endEditing();
    EXPECT_EQ(window->grid().rows().text(0), QStringLiteral("q"));

    const QString exported = dir.filePath(QStringLiteral("exported.txt"));
    // The ASSERT inside the lambda leaves only the lambda, so the checks after it still run.
    expectPaintedThroughout(paintingDuring(*window, *gVoc, [&] { ASSERT_TRUE(window->exportTo(exported)); }));
    QFile in(exported);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.read(200);
    // The first two bytes are skipped and the remaining 198 are read as 99 UTF-16 units in host
    // byte order.
    const QString back = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // The export writes "text === translation" lines ending in CRLF, and its first row shows the
    // edit made during the import.
    EXPECT_TRUE(back.startsWith(QStringLiteral("q === Wort 0\r\nword 1 === Wort 1\r\n"))) << back.left(40).toStdString();
}
