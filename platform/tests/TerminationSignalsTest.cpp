/*
 * Checks that TerminationSignals turns SIGTERM, SIGHUP and SIGINT into calls of its callback made
 * from the Qt event loop, never from inside the signal handler. It also checks that destroying the
 * object puts back each handler that was there before. SIGHUP is given a handler of its own first,
 * so that a restore can be told apart from a reset to default.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace {

bool processEventsUntil(const std::function<bool()> &done)
{
    // Polls in 10 ms slices for up to three seconds; the final done() decides, so a condition met
    // right at the deadline still passes.
    QDeadlineTimer deadline(3000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

void ignoreSignal(int) {}

} // namespace

TEST(TerminationSignals, TermHangUpAndInterruptArriveOnTheEventLoopAndTheHandlersBeforeComeBack)
{
    struct sigaction before = {};
    before.sa_handler = &ignoreSignal;
    sigemptyset(&before.sa_mask);
    ::sigaction(SIGHUP, &before, nullptr);

    int requests = 0;
    {
        platform::TerminationSignals termination([&] { ++requests; });
        ::raise(SIGTERM);
        EXPECT_EQ(requests, 0) << "never from inside the handler";
        EXPECT_TRUE(processEventsUntil([&] { return requests == 1; }));
        ::raise(SIGHUP);
        ::raise(SIGHUP);
        // Two SIGHUPs raised back to back may arrive as one request, so only at least one more is
        // required.
        EXPECT_TRUE(processEventsUntil([&] { return requests >= 2; }));
        const int beforeInterrupt = requests;
        ::raise(SIGINT);
        EXPECT_TRUE(processEventsUntil([&] { return requests == beforeInterrupt + 1; })) << "Ctrl+C";
    }
    struct sigaction now = {};
    for (const int signal : {SIGTERM, SIGINT}) {
        ::sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    }
    ::sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &ignoreSignal);
    ::signal(SIGHUP, SIG_DFL);
}
