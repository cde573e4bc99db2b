/*
 * Checks showMessage in two ways. The first installs a handler with setMessageBoxHandler, which
 * receives each MessageRequest and returns the answer with no window shown. The second drives the
 * real QMessageBox through whenBoxIsShown, which queues a timer before showMessage opens its modal
 * box. The timer fires inside the box's event loop, finds the active modal widget, and clicks,
 * closes or types into it, so showMessage returns. The lambdas write into locals of the loop body;
 * these stay valid because showMessage blocks until the box is gone.
 */
#include "platform/MessageBox.h"

#include "tests/support/PlainTextCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

TEST(MessageBoxTest, HandlerRecordsTheBoxAndGivesTheAnswer)
{
    std::vector<MessageRequest> shown;
    // setMessageBoxHandler returns the handler it replaces. This handler answers No to the first
    // request and Ok to later ones, so each result proves that the handler's answer is what
    // showMessage returns.
    const MessageBoxHandler before = setMessageBoxHandler([&](const MessageRequest &request) {
        shown.push_back(request);
        return shown.size() == 1 ? MessageAnswer::No : MessageAnswer::Ok;
    });
    EXPECT_EQ(showMessage(QStringLiteral("Unable to write to /x/config.ini"), QStringLiteral("Configurator"),
                          MessageIcon::Error, MessageButtons::YesNo),
              MessageAnswer::No);
    // Called with text and caption only. The recorded request shows the defaults: no icon and an
    // Ok button.
    EXPECT_EQ(showMessage(QStringLiteral("Done"), QStringLiteral("Builder")), MessageAnswer::Ok);

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Unable to write to /x/config.ini"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Configurator"));
    EXPECT_EQ(shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(shown[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(shown[1].icon, MessageIcon::None);
    EXPECT_EQ(shown[1].buttons, MessageButtons::Ok);

    // Restoring gives back this test's handler, which is non-empty. Setting before again then
    // returns before itself, which tests false, so no handler was installed when the test began.
    const MessageBoxHandler mine = setMessageBoxHandler(before);
    EXPECT_TRUE(mine);
    EXPECT_FALSE(setMessageBoxHandler(before));
}

// Acts on the real box as soon as it is up: clicks a button, or presses Escape
// (button NoButton) the way a user closes it.
void whenBoxIsShown(const std::function<void(QMessageBox *)> &act, int triesLeft = 500)
{
    // The first try runs at once and each retry 10 ms later, giving up after 500 retries (about 5
    // s). act and triesLeft are copied into the callback because whenBoxIsShown has returned by
    // the time the timer fires.
    QTimer::singleShot(triesLeft == 500 ? 0 : 10, [act, triesLeft] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            act(box);
        else if (triesLeft > 0)
            whenBoxIsShown(act, triesLeft - 1);
    });
}

TEST(MessageBoxTest, RealBoxShowsTheRequestAndReportsTheButton)
{
    struct Row {
        const char *name;
        MessageButtons buttons;
        QMessageBox::StandardButtons offered;
        QMessageBox::StandardButton press;
        MessageAnswer expected;
    };
    // NoButton marks the rows that close the box instead of clicking a button. Closing answers Ok
    // for Ok, No for YesNo, and Cancel where a Cancel button is offered.
    const auto Escape = QMessageBox::NoButton;
    const Row rows[] = {
        {"Ok", MessageButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        {"Ok closed", MessageButtons::Ok, QMessageBox::Ok, Escape, MessageAnswer::Ok},
        {"Cancel", MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, MessageAnswer::Cancel},
        {"OkCancel closed", MessageButtons::OkCancel, QMessageBox::Ok | QMessageBox::Cancel, Escape, MessageAnswer::Cancel},
        {"Yes", MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, MessageAnswer::Yes},
        {"YesNo closed", MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, Escape, MessageAnswer::No},
        {"No", MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, MessageAnswer::No},
        {"YesNoCancel closed", MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, Escape, MessageAnswer::Cancel},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString text, caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons offered;
        // Reads what the box shows before acting, because the box is gone once showMessage
        // returns.
        whenBoxIsShown([&](QMessageBox *box) {
            text = box->text();
            caption = box->windowTitle();
            icon = box->icon();
            offered = box->standardButtons();
            if (row.press == Escape)
                box->close();
            else
                box->button(row.press)->click();
        });
        EXPECT_EQ(showMessage(QStringLiteral("Speech engine missing"), QStringLiteral("Panel"),
                              MessageIcon::Question, row.buttons),
                  row.expected);
        EXPECT_EQ(text, QStringLiteral("Speech engine missing"));
        EXPECT_EQ(caption, QStringLiteral("Panel"));
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(offered, row.offered);
    }
}

TEST(MessageBoxTest, EnterPressesTheDefaultButtonAndEscapeAnswersNo)
{
    const struct
    {
        const char *name;
        // nullopt leaves the box with its own default button, which answers Yes in the first row.
        std::optional<MessageAnswer> defaultAnswer;
        Qt::Key key;
        MessageAnswer expected;
    } rows[] = {
        {"Enter, the box's own default", std::nullopt, Qt::Key_Return, MessageAnswer::Yes},
        {"Enter, No by default", MessageAnswer::No, Qt::Key_Return, MessageAnswer::No},
        {"Escape, No by default", MessageAnswer::No, Qt::Key_Escape, MessageAnswer::No},
        {"Escape, Yes by default", MessageAnswer::Yes, Qt::Key_Escape, MessageAnswer::No},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        whenBoxIsShown([&](QMessageBox *box) {
            // Where the focus is when the box shows.
            QWidget *focused = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(focused, row.key);
        });
        // Escape answers No even when Yes is the default, as the last row expects.
        EXPECT_EQ(showMessage(QStringLiteral("x.txt already exists.\nDo you want to replace it?"),
                              QStringLiteral("Confirm"), MessageIcon::Question, MessageButtons::YesNo,
                              row.defaultAnswer),
                  row.expected);
    }
}

// A box's text often names a file or holds a setting: it shows as written,
// and a picture it seems to name is never opened.
TEST(MessageBoxTest, TheTextShowsAsWritten)
{
    QTemporaryDir dir;
    // hostileTexts builds texts that name this path. The final check expects that showing those
    // texts never opened it.
    plaintext::WatchedFifo fifo(dir.filePath(QStringLiteral("picture")));
    ASSERT_TRUE(fifo.made());
    for (const plaintext::Case &c : plaintext::hostileTexts(fifo.path())) {
        SCOPED_TRACE(c.name);
        QString shown;
        whenBoxIsShown([&](QMessageBox *box) {
            // Renders the box so that the labels have laid out and drawn their text before it is
            // read.
            box->grab();
            for (const QLabel *label : box->findChildren<QLabel *>()) {
                // Only the label whose text equals the request is read. If none matches, shown
                // stays empty and the comparison below fails.
                if (label->text() == c.text)
                    shown = plaintext::shownText(*label);
            }
            box->close();
        });
        showMessage(c.text, QStringLiteral("Builder"), MessageIcon::Error);
        // Compared as std::string so that gtest prints both sides readably on failure.
        EXPECT_EQ(shown.toStdString(), c.text.toStdString());
    }
    EXPECT_FALSE(fifo.opened());
}

} // namespace
