/*
 * Turns SIGTERM, SIGHUP and SIGINT into a call of onSignal on the event loop through a pipe: the
 * handler counts the request and writes a byte, and a notifier on the read end calls readPipe,
 * which drains it. The pipe and saved handlers are file-level, shared by all instances.
 */
#include "platform/TerminationSignals.h"

#include "platform/LockWait.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Read end [0] watched by the notifier, write end [1] written by the handler; -1 when closed.
int signalPipe[2] = {-1, -1};
struct sigaction previousTerm;
struct sigaction previousHangUp;
struct sigaction previousInterrupt;

void onTerminationSignal(int)
{
    // Kept and restored because write may change errno inside the code the signal interrupted.
    const int saved = errno;
    // Ends a lock wait the main thread may be in, before the loop can read the pipe.
    countQuitRequest();
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this one.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : m_onSignal(std::move(onSignal))
{
    // Non-blocking, so a full pipe fails the handler's write instead of stalling it; without a
    // pipe no handler is installed and the destructor does nothing.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readPipe(); });

    struct sigaction action = {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Calls the signal interrupts resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &previousTerm);
    ::sigaction(SIGHUP, &action, &previousHangUp);
    ::sigaction(SIGINT, &action, &previousInterrupt);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGHUP, &previousHangUp, nullptr);
    ::sigaction(SIGINT, &previousInterrupt, nullptr);
    // The notifier goes before the descriptor it watches is closed.
    m_notifier.reset();
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readPipe()
{
    char bytes[16];
    bool signalled = false;
    // Reads until the empty non-blocking pipe refuses, so several signals give one call.
    while (::read(signalPipe[0], bytes, sizeof bytes) > 0)
        signalled = true;
    if (signalled)
        m_onSignal();
}

} // namespace platform
