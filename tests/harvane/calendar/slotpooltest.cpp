#include "harvane/calendar/slotpool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

using namespace harvane;

TEST(SlotPool, HandsOutDistinctAlignedSlotsBlockAfterBlock)
{
    SlotPool pool(40, 4);
    EXPECT_EQ(pool.slotSize(), 48u);

    std::vector<void*> taken;
    for (int i = 0; i < 10; ++i) {
        taken.push_back(pool.take());
        std::memset(taken.back(), 0xAB, pool.slotSize());
    }
    EXPECT_EQ(pool.capacity(), 12u);
    for (void* slot : taken)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
    // Slots of one block follow each other in address order.
    EXPECT_EQ(static_cast<std::byte*>(taken[1]) - static_cast<std::byte*>(taken[0]), 48);

    std::vector<void*> sorted = taken;
    std::ranges::sort(sorted);
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(static_cast<std::byte*>(sorted[i]) - static_cast<std::byte*>(sorted[i - 1]), 48);

    for (void* slot : taken)
        pool.give(slot);
}

TEST(SlotPool, ReusesGivenSlotsBeforeGrowing)
{
    SlotPool pool(256, 8);
    std::vector<void*> first;
    for (int i = 0; i < 8; ++i)
        first.push_back(pool.take());
    for (void* slot : first)
        pool.give(slot);

    std::vector<void*> second;
    for (int i = 0; i < 8; ++i)
        second.push_back(pool.take());
    EXPECT_EQ(pool.capacity(), 8u);
    EXPECT_EQ(std::set<void*>(first.begin(), first.end()),
              std::set<void*>(second.begin(), second.end()));
    for (void* slot : second)
        pool.give(slot);
}

TEST(SlotPool, SlotsTakenOnOneThreadAreGivenBackOnAnother)
{
    SlotPool pool(64, 16);
    constexpr int kRounds = 200;
    constexpr int kPerRound = 50;
    std::vector<std::vector<void*>> handedOver(kRounds);

    std::thread maker([&] {
        for (auto& round : handedOver) {
            for (int i = 0; i < kPerRound; ++i) {
                round.push_back(pool.take());
                std::memset(round.back(), i, 64);
            }
        }
    });
    maker.join();
    std::set<void*> distinct;
    for (const auto& round : handedOver)
        distinct.insert(round.begin(), round.end());
    EXPECT_EQ(distinct.size(), std::size_t(kRounds * kPerRound));

    // Two threads give back and take at once; no slot is ever handed to both.
    auto churn = [&pool](std::vector<void*>& mine) {
        for (int i = 0; i < 1000; ++i) {
            void* slot = mine[std::size_t(i) % mine.size()];
            pool.give(slot);
            mine[std::size_t(i) % mine.size()] = pool.take();
        }
    };
    std::vector<void*> left = handedOver[0];
    std::vector<void*> right = handedOver[1];
    std::thread a(churn, std::ref(left));
    std::thread b(churn, std::ref(right));
    a.join();
    b.join();
    std::set<void*> held(left.begin(), left.end());
    held.insert(right.begin(), right.end());
    EXPECT_EQ(held.size(), left.size() + right.size());

    for (std::size_t round = 2; round < handedOver.size(); ++round) {
        for (void* slot : handedOver[round])
            pool.give(slot);
    }
    for (void* slot : held)
        pool.give(slot);
}
