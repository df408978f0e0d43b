/*
 * Checks the integer index against a std::map that is given the same random inserts and erases,
 * and then its edge cases: the key 0, which marks a free slot, and an index that was moved from.
 * The two containers are compared in full now and then, and once more before all keys are erased.
 */
#include "platform/integerindex.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using Index = platform::IntegerIndex<std::uint32_t, std::uint64_t, 0>;

/// Checks that `index` holds exactly what `model` does.
void expectSame(const Index& index, const std::map<std::uint32_t, std::uint64_t>& model,
                std::uint32_t keyRange)
{
    ASSERT_EQ(index.size(), qsizetype(model.size()));
    // Looking up each key in the range finds lost, wrong and leftover entries; the walk below then
    // shows whether forEach visits as many entries as the model holds.
    for (std::uint32_t key = 1; key <= keyRange; ++key) {
        const auto expected = model.find(key);
        const std::uint64_t* found = index.find(key);
        if (expected == model.end())
            ASSERT_EQ(found, nullptr) << key;
        else
            ASSERT_TRUE(found && *found == expected->second) << key;
    }
    std::size_t visited = 0;
    index.forEach([&](std::uint32_t key, std::uint64_t value) {
        ++visited;
        EXPECT_EQ(model.at(key), value);
    });
    EXPECT_EQ(visited, model.size());
}

} // namespace

TEST(IntegerIndex, AgreesWithAnOrderedMapThroughInsertsReplacementsAndErases)
{
    // Few keys against many operations, so that runs of slots form, wrap around the end of the
    // slots and are cut open again by erases in every order.
    for (const std::uint32_t keyRange : {5u, 60u, 3000u}) {
        // A fixed seed, so that a failure comes back on the next run.
        std::mt19937 random(keyRange);
        // Starts at 1, as 0 is the free key and cannot be stored.
        std::uniform_int_distribution<std::uint32_t> keys(1, keyRange);
        Index index;
        std::map<std::uint32_t, std::uint64_t> model;
        for (int step = 0; step < 20000; ++step) {
            const std::uint32_t key = keys(random);
            // About one step in three erases, often a key that is absent, and the answer must tell
            // which it was.
            if (random() % 3 == 0) {
                ASSERT_EQ(index.erase(key), model.erase(key) == 1) << key;
            } else {
                const std::uint64_t value = random();
                ASSERT_EQ(index.insert(key, value), value);
                model[key] = value;
            }
            // A full comparison walks the whole key range, so it is made at steps 0, 997 and so on
            // to 19940: 21 times in 20000 steps.
            if (step % 997 == 0)
                expectSame(index, model, keyRange);
        }
        expectSame(index, model, keyRange);
        for (std::uint32_t key = 1; key <= keyRange; ++key)
            index.erase(key);
        EXPECT_TRUE(index.isEmpty());
        EXPECT_FALSE(index.contains(1));
    }
}

TEST(IntegerIndex, NeverHoldsTheFreeKeyAndLeavesAMovedFromIndexEmpty)
{
    Index index;
    EXPECT_EQ(index.find(0), nullptr);
    EXPECT_FALSE(index.erase(7));
    index.insert(7, 70);
    // Free slots carry the key 0, so a plain search for it could take one of them for an entry.
    EXPECT_EQ(index.find(0), nullptr);
    EXPECT_FALSE(index.erase(0));

    Index moved = std::move(index);
    // The standard promises no particular state after a move in general; this index has to be
    // empty and still answer lookups.
    EXPECT_TRUE(index.isEmpty());
    EXPECT_EQ(index.find(7), nullptr);
    ASSERT_NE(moved.find(7), nullptr);
    EXPECT_EQ(*moved.find(7), 70u);
}
