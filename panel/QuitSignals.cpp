/*
 * SIGTERM and SIGHUP become a call of the stored function on the event loop by way of a self-pipe:
 * the handler writes a byte, and the notifier on the read end empties the pipe and makes the call.
 * The pipe ends live at file scope and are shared by whichever object is alive. If pipe2 fails, no
 * handler is installed and the destructor does nothing.
 */
#include "panel/QuitSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int)
{
    // write may change errno, so it is restored for the code the signal interrupted.
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onSignalCall)
    : m_onSignal(std::move(onSignalCall))
{
    // Non-blocking: the handler never waits on a full pipe, and the read loop ends at an empty
    // one.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
        char bytes[16];
        bool signalled = false;
        // Several signals that arrive together lead to a single call.
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
            signalled = true;
        if (signalled)
            m_onSignal();
    });
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}
