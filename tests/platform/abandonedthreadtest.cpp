/*
 * Hands running threads to abandonThread and checks through a QPointer when they are deleted: not
 * while they still run, and at the latest by the return of joinAbandonedThreads. A semaphore keeps
 * each thread in run() until it is released, and an atomic flag tells whether run() got past it.
 */
#include "platform/abandonedthread.h"

#include "support/wait.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

/// Runs until it is released, and then notes that it ran to its end.
class HangingThread : public QThread
{
public:
    HangingThread(QSemaphore& release, std::atomic<bool>& ended)
        : m_release(release)
        , m_ended(ended)
    {}

private:
    void run() override
    {
        m_release.acquire();
        m_ended = true;
    }

    QSemaphore& m_release;
    std::atomic<bool>& m_ended;
};

} // namespace

TEST(AbandonedThread, IsDeletedOnceItEnds)
{
    QSemaphore release;
    std::atomic<bool> ended = false;
    auto* const thread = new HangingThread(release, ended);
    const QPointer<QThread> watched(thread);
    thread->start();
    platform::abandonThread(thread);
    // A deletion queued too early would happen here, where the assertion below catches it.
    support::processPendingEvents();
    ASSERT_TRUE(watched);

    release.release();
    EXPECT_TRUE(support::waitUntil([&] { return !watched; }));
    EXPECT_TRUE(ended);
}

TEST(AbandonedThread, TheEndOfTheApplicationWaitsForIt)
{
    QSemaphore release;
    std::atomic<bool> ended = false;
    auto* const thread = new HangingThread(release, ended);
    const QPointer<QThread> watched(thread);
    thread->start();
    platform::abandonThread(thread);

    // Most likely released only once the join waits.
    auto releaser = std::async(std::launch::async, [&release] {
        QThread::msleep(100);
        release.release();
    });
    // The thread has to be deleted by the time this returns, as the checks below neither wait nor
    // process events.
    platform::joinAbandonedThreads();
    EXPECT_TRUE(ended);
    EXPECT_FALSE(watched);
    releaser.wait();
}
