/*
 * Covers two parts of chunk handling: a ChunkPool lends buffers to a producer and passes them to a
 * consumer in time order, and a SegmentList decides which stretches of time are kept and cuts
 * audio down to them. In the pool a buffer goes from free to posted to streamed, and is free again
 * once the consumer's HeldChunk lets go. Taking may block, so the tests that expect a wait do it
 * on another thread.
 */
#include "support/wait.h"
#include "tamlin/base/exception.h"
#include "tamlin/process/chunkpool.h"
#include "tamlin/roles/segmentlist.h"

#include <gmock/gmock.h>

#include <future>
#include <numeric>

using namespace tamlin;
using testing::ElementsAre;
using testing::Pair;

namespace {

class ChunkPoolTest : public testing::Test
{
protected:
    ChunkPoolTest()
    {
        for (int i = 0; i < 2; ++i) {
            pool.addChunk({.audio = {.state = ChunkPart::Data, .resource = &audio[i]}});
            pool.addChunk({.video = {.state = ChunkPart::Data, .resource = &video[i]}});
        }
        pool.markConsumerReady();
        pool.start();
    }

    void post(std::uint32_t audioTime, std::uint32_t videoTime)
    {
        Chunk* chunk = pool.takeFreeChunk();
        chunk->audio.time = audioTime;
        chunk->video.time = videoTime;
        pool.post(chunk);
    }

    // Declared before the pool, so the buffers it points to outlive it.
    ChunkDataResource audio[2];
    ChunkDataResource video[2];
    ChunkPool pool;
};

TEST_F(ChunkPoolTest, MergesByTimeAndPassesTheVeryBuffers)
{
    post(0, 40);
    post(40, 80);
    std::vector<ChunkDataResource*> order;
    for (int i = 0; i < 3; ++i) {
        const HeldChunk chunk(pool.takeStreamedChunk());
        order.push_back(chunk->audio.resource ? chunk->audio.resource : chunk->video.resource);
    }
    // The buffer added last is lent first, hence index 1 before 0. Both kinds have a chunk at 40,
    // and there the video goes ahead of the audio.
    EXPECT_THAT(order, ElementsAre(&audio[1], &video[1], &audio[0]));

    // Both video buffers were posted, so one is free here because the loop's HeldChunk returned
    // it. The end mark on the video finishes the audio too, but the video at 80 is still delivered
    // before null ends the stream.
    Chunk* last = pool.takeFreeVideoChunk();
    last->video.state = ChunkPart::EndOfStream;
    pool.post(last);
    EXPECT_TRUE(pool.isDone(MediaKind::Audio));
    EXPECT_EQ(HeldChunk(pool.takeStreamedChunk())->video.time, 80u);
    EXPECT_EQ(pool.takeStreamedChunk(), nullptr);
}

TEST_F(ChunkPoolTest, HoldsTheProducerThroughAPauseAndFreesItOnAStop)
{
    const auto takeElsewhere = [this] {
        return std::async(std::launch::async, [this] { return pool.takeFreeAudioChunk(); });
    };
    pool.pause(false);
    auto paused = takeElsewhere();
    pool.resume();
    EXPECT_NE(paused.get(), nullptr);

    // Takes the second and last audio buffer, so the next request cannot be met and ends with null
    // when the pool stops.
    EXPECT_NE(pool.takeFreeAudioChunk(), nullptr);
    auto starved = takeElsewhere();
    pool.stop(true);
    EXPECT_EQ(starved.get(), nullptr);
    EXPECT_THROW(pool.post(nullptr), FatalException);
}

TEST_F(ChunkPoolTest, RestartsWithoutHandingABufferOutTwice)
{
    const HeldChunk held(pool.takeFreeAudioChunk());
    pool.post(nullptr);
    // The pool has two audio buffers and one is still held, so the restart leaves just the other
    // to lend, and the call that does not wait then finds none.
    EXPECT_NE(pool.takeFreeAudioChunk()->audio.resource, held->audio.resource);
    EXPECT_EQ(pool.takeFreeAudioNow(), nullptr);
}

TEST_F(ChunkPoolTest, ServesOneOwnerForEachKind)
{
    ChunkPool::TakeStatus status{};
    post(0, 0);
    // Video is queued, yet without a reservation nothing is handed out. Two different addresses
    // are enough to stand for two owners.
    EXPECT_EQ(pool.takeStreamedVideo(nullptr, nullptr, status), nullptr);
    EXPECT_TRUE(pool.reserveVideo(this));
    EXPECT_FALSE(pool.reserveVideo(&status));
    EXPECT_NE(pool.takeStreamedVideo(nullptr, nullptr, status), nullptr);

    std::uint32_t timeout = 0;
    EXPECT_NE(pool.takeStreamedAudio(timeout, status), nullptr);
    EXPECT_EQ(pool.takeStreamedAudio(timeout, status), nullptr);
    EXPECT_EQ(status, ChunkPool::TakeStatus::Empty);
}

TEST(ChunkPool, StreamsAudioAloneWithoutWaitingForVideo)
{
    ChunkDataResource buffer;
    ChunkPool pool;
    pool.addChunk({.audio = {.state = ChunkPart::Data, .resource = &buffer}});
    pool.markConsumerReady();
    pool.start();
    EXPECT_TRUE(pool.isDone(MediaKind::Video));

    pool.post(pool.takeFreeAudioChunk());
    auto taken = std::async(std::launch::async, [&] { return pool.takeStreamedChunk(); });
    const bool isTaken = taken.wait_for(support::kPatience) == std::future_status::ready;
    // A future from std::async waits for its thread when destroyed, so the failed assertion below
    // would hang if the take were still blocked.
    if (!isTaken)
        pool.stop(true); // lets the waiting take end
    ASSERT_TRUE(isTaken);
    const HeldChunk chunk(taken.get());
    EXPECT_EQ(chunk->audio.resource, &buffer);
}

TEST(SegmentList, KeepsTheUnionOfItsRanges)
{
    SegmentList list;
    list.add(0, 5000);
    list.add(1000, 2000);
    list.add(8000, 9000);
    list.add(7000, 8500);
    // 1000-2000 disappears inside the first range, and 7000-8500 pulls the start of the last one
    // down to 7000.
    EXPECT_THAT(list.ranges(), ElementsAre(Pair(0, 5000), Pair(7000, 9000)));
}

TEST(SegmentList, CutsAudioToEveryPieceIncludingOneAtZero)
{
    SegmentList list;
    list.add(0, 2);
    list.add(6, 8);
    ChunkDataResource buffer(10);
    std::iota(buffer.data(), buffer.data() + 10, 0);
    ChunkPart part{.state = ChunkPart::Data, .size = 10, .resource = &buffer};
    // At 1000 Hz and one byte a frame, byte n is millisecond n. Ends are exclusive, so 0-2 keeps
    // bytes 0 and 1, and the kept pieces close up in the same buffer.
    list.cutAudio(part, {.samplerate = 1000, .blockAlign = 1});
    EXPECT_THAT(std::vector(buffer.data(), buffer.data() + part.size), ElementsAre(0, 1, 6, 7));
}

TEST(SegmentList, ClassifiesTimesAndStretchesAgainstItsRanges)
{
    SegmentList list;
    list.add(0, 1000);
    list.add(3000, 4000);
    struct Case
    {
        std::uint32_t from;
        std::uint32_t to;
        SegmentList::Coverage coverage;
        std::uint32_t gap;
        std::vector<SegmentList::Range> pieces;
    };
    // The gap adds up the holes before the range that the start lies in or comes before: 1500
    // gives the whole 2000 between 1000 and 3000, not the 500 passed so far. 900-3100 touches both
    // ranges and is classified by its end.
    const Case cases[] = {
        {3500, 3600, SegmentList::Inside, 2000, {}},
        {1500, 2500, SegmentList::Outside, 2000, {}},
        {900, 1100, SegmentList::StartsInside, 0, {{900, 1000}}},
        {2900, 3100, SegmentList::EndsInside, 2000, {{3000, 3100}}},
        {2000, 4500, SegmentList::Contains, 2000, {{3000, 4000}}},
        {900, 3100, SegmentList::EndsInside, 0, {{900, 1000}, {3000, 3100}}},
        {4001, 4100, SegmentList::AfterLast, 2000, {}},
    };
    for (const Case& c : cases) {
        SegmentList pieces;
        const auto where = list.classifyRange(c.from, c.to, pieces);
        EXPECT_EQ(where.coverage, c.coverage) << c.from << "-" << c.to;
        EXPECT_EQ(where.gap, c.gap) << c.from << "-" << c.to;
        std::vector<SegmentList::Range> found;
        // The search goes on one past the end of the piece, so that the same piece is not found
        // again.
        for (auto piece = pieces.nextRangeAfter(0); piece;
             piece = pieces.nextRangeAfter(piece->second + 1))
            found.push_back(*piece);
        EXPECT_EQ(found, c.pieces) << c.from << "-" << c.to;
    }

    EXPECT_EQ(list.classifyTime(3500).coverage, SegmentList::Inside);
    EXPECT_EQ(list.classifyTime(3500).gap, 2000u);
    EXPECT_EQ(list.classifyTime(2000).coverage, SegmentList::Outside);
    EXPECT_EQ(list.classifyTime(4001).coverage, SegmentList::AfterLast);
    EXPECT_EQ(SegmentList().classifyTime(0).coverage, SegmentList::AfterLast);
}

TEST(SegmentList, CutsStereoAudioOnWholeFrames)
{
    SegmentList list;
    list.add(0, 10);
    // 11025 Hz, two 16-bit channels: ten milliseconds are 441 bytes, which would split a frame.
    ChunkDataResource buffer(1764);
    ChunkPart part{.state = ChunkPart::Data, .size = 1764, .resource = &buffer};
    list.cutAudio(part, {.samplerate = 11025, .blockAlign = 4});
    // 441 bytes round down to 110 whole frames of 4 bytes.
    EXPECT_EQ(part.size, 440u);
    EXPECT_EQ(part.time, 0u);
}

} // namespace
