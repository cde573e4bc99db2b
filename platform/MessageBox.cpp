/*
 * Shows a modal message and maps the pressed button back to a MessageAnswer. An installed handler
 * takes every request first. Without a handler and without a QApplication, no box appears and the
 * answer for a closed box is returned. The toQt overloads translate icons, button sets and the
 * default answer, and closedAnswer gives what a box closed without a button means.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

namespace platform {

namespace {

MessageBoxHandler &handler()
{
    static MessageBoxHandler current;
    return current;
}

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton toQt(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// What closing without a button counts as: Ok for the lone Ok button, No for YesNo, and Cancel
// wherever a Cancel button exists.
MessageAnswer closedAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::YesNo: return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

} // namespace

MessageAnswer showMessage(const QString &text, const QString &caption, MessageIcon icon,
                          MessageButtons buttons, std::optional<MessageAnswer> defaultAnswer)
{
    const MessageRequest request{text, caption, icon, buttons, defaultAnswer};
    // An installed handler answers every request, so no box is shown.
    if (handler())
        return handler()(request);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return closedAnswer(buttons);

    // The text is left empty here and set only after the format is made plain, so it is never read
    // as rich text.
    QMessageBox box(toQt(icon), caption, QString(), toQt(buttons), QApplication::activeWindow());
    // The text often names a file or holds a setting: shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    if (defaultAnswer)
        box.setDefaultButton(toQt(*defaultAnswer));
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.raise();
    box.activateWindow();
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageAnswer::Ok;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    // Any other result is taken as the box closed without a button.
    default: return closedAnswer(buttons);
    }
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler newHandler)
{
    // The old handler is moved out and returned so that a caller can put it back later.
    MessageBoxHandler old = std::move(handler());
    handler() = std::move(newHandler);
    return old;
}

} // namespace platform
