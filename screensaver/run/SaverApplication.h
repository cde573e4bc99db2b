#pragma once

#include <QApplication>


// The saver's application object: an error that escapes any event handler
// ends the saver at once with exit code 1, with no message and nothing
// written back (no close steps run, no destructor either).
namespace saver {

class SaverApplication final : public QApplication
{
public:
    SaverApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

[[noreturn]] void AppException();

// Runs the handler; an exception that leaves it ends the process (AppException).
template<typename Handler>
auto runGuarded(Handler &&handler)
{
    try {
        return handler();
    } catch (...) {
        AppException();
    }
}

} // namespace saver
