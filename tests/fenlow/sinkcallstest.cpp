// The progress calls of a run gathered and made on the sink's thread.

#include "sync/fenlow/run/sinkcalls.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace fenlow;

namespace {

TEST(SinkCalls, EveryCallIsMadeOnTheSinksThreadInItsOrderByTheLastDeliveryAtTheLatest)
{
    QThread sinkThread;
    sinkThread.start();
    auto onSinkThread = std::make_unique<QObject>();
    onSinkThread->moveToThread(&sinkThread);

    std::vector<int> made;
    bool allOnSinkThread = true;
    {
        CSinkCalls calls(onSinkThread.get());
        for (int call = 0; call < 1000; ++call) {
            calls.add([&, call] {
                made.push_back(call);
                allOnSinkThread = allOnSinkThread && QThread::currentThread() == &sinkThread;
            });
        }
        // The vector is read right after this with no lock, so deliver() may return only once the
        // gathered calls have been made.
        calls.deliver();
        ASSERT_EQ(made.size(), 1000u);
        // Nothing delivers this call but the destructor at the closing brace, which therefore has
        // to wait for it too.
        calls.add([&] { made.push_back(-1); });
    } // the last one with the end
    ASSERT_EQ(made.size(), 1001u);
    EXPECT_EQ(made.back(), -1);
    // The -1 came after 999 and would spoil the ascending order checked next.
    made.pop_back();
    EXPECT_TRUE(std::ranges::is_sorted(made));
    EXPECT_TRUE(allOnSinkThread);

    sinkThread.quit();
    sinkThread.wait();
    // The object belongs to the other thread, so it is deleted only after wait() has seen that
    // thread end.
    onSinkThread.reset();
}

TEST(SinkCalls, WithoutASinkThreadEachCallIsMadeAtOnce)
{
    CSinkCalls calls(nullptr);
    int made = 0;
    calls.add([&] { ++made; });
    EXPECT_EQ(made, 1);
}

} // namespace
