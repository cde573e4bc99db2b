/*
 * Tests that PlainLabel and plainToolTip show hostile texts as written. A FIFO in a temporary
 * folder serves as a picture whose opening the fixture can detect. One test proves the check works
 * by catching a plain QLabel, which renders tags and opens the FIFO named in an img tag.
 */
#include "widgets/plaintext/PlainLabel.h"

#include "tests/support/PlainTextCheck.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class PlainLabelTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Members are built in declaration order, so dir exists before its path is taken for the FIFO.
    plaintext::WatchedFifo fifo{dir.filePath(QStringLiteral("picture"))};
};

TEST_F(PlainLabelTest, ShowsEveryTextAsWrittenAndOpensNothing)
{
    ASSERT_TRUE(fifo.made());
    widgets::PlainLabel label;
    label.setWordWrap(true);
    plaintext::expectLabelsShowAsWritten(label, plaintext::hostileTexts(fifo.path()), "a plain label");
    EXPECT_FALSE(fifo.opened());
}

// The check itself: a label in Qt's own format shows the HTML's text and opens
// the picture it names, which the watch sees (and ends, so nothing hangs).
TEST_F(PlainLabelTest, QtsAutomaticFormatFailsTheCheck)
{
    ASSERT_TRUE(fifo.made());
    QLabel label(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(plaintext::shownText(label), QStringLiteral("x"));
    label.setText(QStringLiteral("<img src=\"%1\">").arg(fifo.path()));
    // grab paints the label, which lays out the rich text and loads the named picture.
    label.grab();
    // Polls for up to 2000 ms in 5 ms steps, since the open is only seen through the watch.
    const QDeadlineTimer deadline(2000);
    while (!fifo.opened() && !deadline.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(fifo.opened());
}

TEST_F(PlainLabelTest, ToolTipsSayTheTextAsWritten)
{
    for (const plaintext::Case &c : plaintext::hostileTexts(fifo.path())) {
        const QString tip = widgets::plainToolTip(c.text);
        QTextDocument shown;
        shown.setHtml(tip);
        // Each hostile text must give a tip that Qt takes as HTML and whose shown text equals the
        // input.
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << c.name;
        EXPECT_EQ(shown.toPlainText(), c.text) << c.name;
    }
    // A text with nothing that looks rich comes back unchanged.
    EXPECT_EQ(widgets::plainToolTip(QStringLiteral("Speak the test text")), QStringLiteral("Speak the test text"));
}

} // namespace
