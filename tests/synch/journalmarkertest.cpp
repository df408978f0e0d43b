/*
 * Checks a marker that runs callbacks at a set time on behalf of owners: a new request replaces
 * the owner's waiting one, and forgetting an owner drops its mark or waits for it to finish. The
 * tests learn what ran through atomics that the callbacks change.
 */
#include "sync/synch/settings/journalmarker.h"

#include "support/wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

using Clock = synch::CJournalMarker::Clock;

TEST(JournalMarker, AMarkAskedForAgainRunsAtItsNewTimeInPlaceOfTheOld)
{
    synch::CJournalMarker marker;
    const int first = 0;
    const int second = 0;
    std::atomic<int> ran = 0;
    // Each mark adds its own power of ten, so the sum names those that ran: 1001 is this one and
    // the sooner one, without the replaced 100 or the forgotten 10.
    ASSERT_TRUE(marker.markAt(&first, Clock::now(), [&ran] { ran += 1000; }));
    ASSERT_TRUE(support::waitUntil([&] { return ran == 1000; }));
    ASSERT_TRUE(marker.markAt(&first, Clock::now() + 1h, [&ran] { ran += 100; }));
    // Once the marker waits for that one, a sooner mark is not kept waiting behind it.
    std::this_thread::sleep_for(20ms);
    ASSERT_TRUE(marker.markAt(&first, Clock::now() + 10ms, [&ran] { ran += 1; }));
    ASSERT_TRUE(marker.markAt(&second, Clock::now() + 10ms, [&ran] { ran += 10; }));
    marker.forget(&second);
    ASSERT_TRUE(support::waitUntil([&] { return !marker.waits(&first); }));
    marker.forget(&first);
    EXPECT_EQ(ran, 1001);
}

TEST(JournalMarker, ForgettingAnOwnerWaitsForItsMarkThatRuns)
{
    synch::CJournalMarker marker;
    const int owner = 0;
    std::atomic<bool> running = false;
    std::atomic<bool> forgetting = false;
    std::atomic<bool> returned = false;
    ASSERT_TRUE(marker.markAt(&owner, Clock::now(), [&] {
        running = true;
        while (!forgetting)
            std::this_thread::sleep_for(1ms);
        // Long enough that a forget that did not wait would have returned.
        std::this_thread::sleep_for(50ms);
        returned = true;
    }));
    ASSERT_TRUE(support::waitUntil([&] { return running.load(); }));
    // Set only now, so the mark is still in its loop or its 50 ms sleep when the owner is
    // forgotten.
    forgetting = true;
    marker.forget(&owner);
    EXPECT_TRUE(returned) << "the owner was forgotten while its mark still ran";
}

} // namespace
