/*
 * Runs the work on a new QThread while a local event loop keeps the main thread processing events,
 * then rethrows any exception the work raised.
 */
#include "builder/document/BackgroundWork.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>

namespace builder {

void runWithoutFreezing(const std::function<void()> &work)
{
    // Off the main thread, or with no application, there is no event loop to keep going, so the
    // work runs in place.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        work();
        return;
    }
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    // Queued to this thread, so that the quit can only come once the loop runs.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Waits until the thread has really stopped before the unique_ptr deletes it.
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace builder
