/*
 * Checks that support::runBesideEventLoop turns the caller's event loop while the work blocks, and
 * that it runs work that ends at once exactly once.
 */
#include "support/wait.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(RunBesideEventLoop, TurnsTheEventLoopWhileTheWorkBlocksAndReturnsOnceItHasEnded)
{
    // The work waits for a timer of this thread: it ends only if the loop turns meanwhile.
    std::atomic<bool> timerFired = false;
    QTimer::singleShot(10ms, [&] { timerFired = true; });
    bool workEnded = false;
    bool firedBeforeDeadline = false;

    support::runBesideEventLoop([&] {
        const auto deadline = std::chrono::steady_clock::now() + support::kPatience;
        // The deadline ends the work even if the loop never turns, so that this shows as a failed
        // check and not as a hang.
        while (!timerFired && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        firedBeforeDeadline = timerFired;
        workEnded = true;
    });

    EXPECT_TRUE(firedBeforeDeadline);
    EXPECT_TRUE(workEnded);
}

TEST(RunBesideEventLoop, ReturnsForWorkThatEndsAtOnce)
{
    int runs = 0;
    support::runBesideEventLoop([&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

} // namespace
