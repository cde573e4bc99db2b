#pragma once

#include <QString>

#include <functional>
#include <optional>

// The one message-box function of every program. Tests install a handler that
// records what would have been shown and gives the answer.
namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct MessageRequest
{
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // The button that Enter presses; none for the box's own choice (its first button).
    std::optional<MessageAnswer> defaultAnswer;
};

using MessageBoxHandler = std::function<MessageAnswer(const MessageRequest &)>;

// Shows a modal box over the active window (brought to the foreground) and
// returns the button the user chose; closing the box (and Esc) answers Cancel,
// or No where there is no Cancel, or Ok for a box with only Ok.
MessageAnswer showMessage(const QString &text, const QString &caption,
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok,
                          std::optional<MessageAnswer> defaultAnswer = std::nullopt);

// Replaces the real box (an empty handler restores it); returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace platform
