#include "tessaly/model/phone/readchunks.h"
#include "tessaly/model/messages/messagesms.h"

#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

// Every item of the folder lies in exactly one chunk, whatever its size against the chunk's.
TEST(ReadChunks, SplitsTheItemsWithoutGapOrOverlap)
{
    struct Case
    {
        std::size_t items;
        std::size_t chunks;
        std::size_t lastChunkItems;
    };
    constexpr std::size_t kChunkSize = 1000;
    for (const Case& each : {Case{1, 1, 1}, Case{999, 1, 999}, Case{1000, 1, 1000},
                             Case{1001, 2, 1}, Case{2000, 2, 1000}, Case{2001, 3, 1}}) {
        SCOPED_TRACE(each.items);
        std::vector<int> items(each.items);
        std::iota(items.begin(), items.end(), 0);
        const CReadChunks chunks(each.items, kChunkSize);
        ASSERT_EQ(chunks.ChunkCount(), each.chunks);
        EXPECT_EQ(chunks.ItemCountOf(each.chunks - 1), each.lastChunkItems);

        std::vector<int> joined;
        for (std::size_t chunk = 0; chunk < chunks.ChunkCount(); ++chunk) {
            const std::span<const int> part = chunks.ItemsOf(std::span<const int>(items), chunk);
            EXPECT_EQ(part.size(), chunks.ItemCountOf(chunk));
            joined.insert(joined.end(), part.begin(), part.end());
        }
        EXPECT_EQ(joined, items);
    }
}

// Readers on several threads claim the chunks in any order and finish them in any order; the
// taker gets each chunk's messages once, in the chunks' order, and every claim ends.
TEST(ReadChunks, HandsTheChunksOfSeveralReadersBackInTheirOrder)
{
    constexpr std::size_t kChunkSize = 10;
    constexpr std::size_t kItems = 1001;
    CReadChunks chunks(kItems, kChunkSize);
    std::vector<std::unique_ptr<AMessage>> made(kItems);
    for (auto& message : made)
        message = std::make_unique<CMessageSMS>();

    const auto read = [&] {
        for (std::size_t chunk = 0; chunks.Claim(chunk);) {
            QList<AMessage*> messages;
            for (std::size_t item = chunk * kChunkSize;
                 item < chunk * kChunkSize + chunks.ItemCountOf(chunk); ++item)
                messages.append(made[item].get());
            // Later chunks now and then finish before earlier ones.
            if (chunk % 7 == 0)
                QThread::usleep(200);
            chunks.Put(chunk, messages);
        }
    };
    std::vector<std::unique_ptr<QThread>> readers;
    for (int reader = 0; reader < 3; ++reader) {
        readers.emplace_back(QThread::create(read));
        readers.back()->start();
    }

    QList<AMessage*> taken;
    for (std::size_t chunk = 0; chunk < chunks.ChunkCount(); ++chunk)
        taken += chunks.Take(chunk);
    for (const auto& reader : readers)
        EXPECT_TRUE(reader->wait(10'000));

    ASSERT_EQ(std::size_t(taken.size()), kItems);
    for (std::size_t item = 0; item < kItems; ++item)
        ASSERT_EQ(taken[qsizetype(item)], made[item].get()) << item;
    // Taken once: nothing is left to take.
    EXPECT_FALSE(chunks.TryTake(0).has_value());
}

} // namespace
