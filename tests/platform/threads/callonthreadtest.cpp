#include "platform/threads/callonthread.h"
#include "platform/threads/pumpingwait.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

/// A thread with an event loop, and an object that lives in it.
class LoopThread
{
public:
    LoopThread()
    {
        m_object.moveToThread(&m_thread);
        m_thread.start();
    }

    ~LoopThread() { end(); }

    void end()
    {
        m_thread.quit();
        m_thread.wait();
    }

    QObject* object() { return &m_object; }
    QThread* thread() { return &m_thread; }

private:
    QThread m_thread;
    QObject m_object;
};

} // namespace

TEST(CallOnThread, RunsAtOnceOnTheContextsOwnThread)
{
    QObject here;
    bool ran = false;
    EXPECT_TRUE(callOnThread(&here, [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(CallOnThread, RunsOnTheOtherThreadAndPassesItsExceptionBack)
{
    LoopThread other;
    QThread* ranOn = nullptr;
    EXPECT_TRUE(callOnThread(other.object(), [&] { ranOn = QThread::currentThread(); }));
    EXPECT_EQ(ranOn, other.thread());

    EXPECT_THROW(callOnThread(other.object(), [] { throw std::runtime_error("inside"); }),
                 std::runtime_error);
    EXPECT_TRUE(callOnThread(other.thread(), [] {}));
}

TEST(CallOnThread, FailsAtOnceWhenTheThreadHasEnded)
{
    LoopThread ended;
    ASSERT_TRUE(callOnThread(ended.object(), [] {}));
    ended.end();

    bool ran = false;
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(callOnThread(ended.object(), [&] { ran = true; }));
    EXPECT_FALSE(callOnThread(ended.thread(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
    RecordProperty("ended_call_ms", int(clock.elapsed()));
    EXPECT_FALSE(callOnThread(static_cast<QObject*>(nullptr), [] {}));

    // A thread that Qt did not start, and an object that stayed behind in it.
    std::unique_ptr<QObject> leftBehind;
    std::thread([&] { leftBehind = std::make_unique<QObject>(); }).join();
    EXPECT_FALSE(callOnThread(leftBehind.get(), [&] { ran = true; }));
    EXPECT_FALSE(ran);
}

TEST(CallOnThread, CallWaitingForAThreadThatEndsFails)
{
    // The thread has no event loop, and ends without running the call, before or after it came.
    std::atomic<bool> release = false;
    QThread* busy = QThread::create([&] {
        while (!release)
            std::this_thread::sleep_for(1ms);
    });
    busy->start();

    std::thread caller([&] {
        EXPECT_FALSE(callOnThread(busy, [] { ADD_FAILURE() << "ran on an ending thread"; }));
    });
    release = true;
    caller.join();
    busy->wait();
    delete busy;
}

TEST(CallOnThread, TwoThreadsThatCallEachOtherDoNotDeadlock)
{
    LoopThread worker;
    QObject gui;
    int depth = 0;
    ASSERT_TRUE(callOnThread(worker.object(), [&] {
        EXPECT_TRUE(callOnThread(
            &gui, [&] { EXPECT_TRUE(callOnThread(worker.object(), [&] { depth = 3; })); }));
    }));
    EXPECT_EQ(depth, 3);
}

TEST(CallOnThread, TellsWhoseCallTheThreadServesAlsoInWhatTheCallPumps)
{
    QObject gui;
    const std::thread::id here = std::this_thread::get_id();
    bool selfCounts = true;
    ASSERT_TRUE(callOnThread(&gui, [&] { selfCounts = isServingCallOf(here); }));
    EXPECT_FALSE(selfCounts) << "a call that the thread runs at once serves no one";

    struct Seen
    {
        bool caller = false;
        bool other = true;
        bool callerInsideWait = false;
    } seen;
    Event workerDone;
    // Read only inside the call, which this thread serves once it has set it.
    std::thread::id workerId;
    std::thread worker([&] {
        callOnThread(&gui, [&] {
            seen.caller = isServingCallOf(workerId);
            seen.other = isServingCallOf(here);
            // What the call pumps while it waits, such as a timer, runs inside it too.
            Event never;
            QTimer::singleShot(0, [&] { seen.callerInsideWait = isServingCallOf(workerId); });
            waitPumping(never, 50ms);
        });
        workerDone.set();
    });
    workerId = worker.get_id();
    EXPECT_TRUE(waitPumping(workerDone, support::kPatience));
    worker.join();

    EXPECT_TRUE(seen.caller);
    EXPECT_FALSE(seen.other);
    EXPECT_TRUE(seen.callerInsideWait);
    EXPECT_FALSE(isServingCallOf(workerId)) << "the call has returned";
}

TEST(CallOnThread, ManyCallsFromAWorkerAreServedInsideAPumpingWait)
{
    constexpr int kCalls = 10'000;
    QObject gui;
    Event workerDone;
    int served = 0;
    std::atomic<int> refused = 0;

    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (sinceTick.isValid())
            longestGap = std::max(longestGap, sinceTick.elapsed());
        sinceTick.start();
        ++ticks;
    });
    timer.start();

    std::thread worker([&] {
        for (int call = 0; call < kCalls; ++call) {
            if (!callOnThread(&gui, [&] { ++served; }))
                ++refused;
        }
        workerDone.set();
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(waitPumping(workerDone, support::kPatience));
    const qint64 elapsed = clock.elapsed();
    worker.join();

    EXPECT_EQ(served, kCalls);
    EXPECT_EQ(refused, 0);
    EXPECT_GT(ticks, 0);
    RecordProperty("calls", kCalls);
    RecordProperty("elapsed_ms", int(elapsed));
    RecordProperty("timer_ticks", ticks);
    RecordProperty("longest_timer_gap_ms", int(longestGap));
    std::printf("%d calls in %lld ms; the timer ticked %d times, its longest gap %lld ms\n", kCalls,
                elapsed, ticks, longestGap);
}

TEST(PostCallToThread, GoesOnAtOnceAndRunsBeforeTheCallsThatWaitAfterIt)
{
    LoopThread other;
    std::atomic<bool> release = false;
    std::vector<int> order;
    ASSERT_TRUE(callOnThread(other.object(), [] {}));
    // The other thread is held in the first posted call until the posting is looked at.
    ASSERT_TRUE(postCallToThread(other.thread(), [&] {
        while (!release)
            std::this_thread::sleep_for(1ms);
        order.push_back(1);
    }));
    ASSERT_TRUE(postCallToThread(other.thread(), [&] { order.push_back(2); }));
    ASSERT_TRUE(postCallToThread(other.thread(), [] { throw std::runtime_error("dropped"); }));
    EXPECT_TRUE(order.empty());
    release = true;
    EXPECT_TRUE(callOnThread(other.object(), [&] { order.push_back(3); }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    other.end();
    EXPECT_FALSE(postCallToThread(other.thread(), [&] { order.push_back(4); }));
    EXPECT_EQ(order.size(), 3u);
}

/// A worker that reports every item it carries posts thousands of calls: the thread that serves
/// them is woken for rounds of them, not for each, and once the rounds have stopped a call wakes
/// it itself, so that none waits for a round that never comes.
TEST(PostCallToThread, AStreamOfCallsIsServedInRoundsAndACallAfterThemStillWakesTheThread)
{
    constexpr int kCalls = 10'000;
    LoopThread other;
    ASSERT_TRUE(callOnThread(other.object(), [] {}));
    std::atomic<int> blocked = 0;
    QObject::connect(
        QAbstractEventDispatcher::instance(other.thread()), &QAbstractEventDispatcher::aboutToBlock,
        other.object(), [&] { ++blocked; }, Qt::DirectConnection);
    std::atomic<int> served = 0;
    for (int call = 0; call < kCalls; ++call)
        ASSERT_TRUE(postCallToThread(other.thread(), [&] { ++served; }));
    ASSERT_TRUE(support::waitUntil([&] { return served == kCalls; }));
    EXPECT_LT(blocked, kCalls / 10);

    // Quiet until a round has found nothing and the rounds stopped.
    ASSERT_TRUE(support::waitUntil([&] {
        const int before = blocked;
        std::this_thread::sleep_for(50ms);
        return blocked == before;
    }));
    std::atomic<bool> ran = false;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(postCallToThread(other.thread(), [&] { ran = true; }));
    while (!ran && clock.elapsed() < 5'000)
        std::this_thread::yield();
    EXPECT_TRUE(ran);
}
