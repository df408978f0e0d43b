/*
 * Finds a sample's time, size and place in the file from run-length tables. addTimeRun and
 * addChunkRun derive each run's start from the run before it, so runs must be added in order; that
 * keeps the starts sorted, and the lookups can search them by halves and then count within one
 * run. Samples are numbered from 1, while the size and chunk offset lists are indexed from 0.
 */
#include "tamlin/mp4/sampletable.h"

#include <algorithm>
#include <numeric>

namespace tamlin {
namespace {

/// The last run whose `start` is not above `value`, or null.
template<typename Run>
const Run* runHolding(const std::vector<Run>& runs, std::uint64_t Run::*start, std::uint64_t value)
{
    // The search finds the first run that starts above the value, and the one before it is wanted.
    // With starts 1, 11 and 31, the value 30 gives the second run and 0 gives null. Among equal
    // starts the last run wins.
    const auto after = std::ranges::upper_bound(runs, value, {}, start);
    return after == runs.begin() ? nullptr : &*std::prev(after);
}

} // namespace

void SampleTable::addTimeRun(std::uint32_t count, std::uint32_t delta)
{
    // Dropping empty runs keeps each count at 1 or more, which the subtraction in sampleAt relies
    // on.
    if (count == 0)
        return;
    // An empty run at sample 1 stands in for the missing predecessor, so one formula serves all
    // runs. After 10 samples of 100 units each, the next run starts at sample 11 and time 1000.
    const TimeRun last = timeRuns.empty() ? TimeRun{.firstSample = 1} : timeRuns.back();
    timeRuns.push_back({last.firstSample + last.count,
                        last.startTime + std::uint64_t(last.count) * last.delta, count, delta});
}

bool SampleTable::addChunkRun(std::uint32_t firstChunk, std::uint32_t samplesPerChunk,
                              std::uint32_t descriptionIndex)
{
    // mp4LocateSample divides by this number.
    if (samplesPerChunk == 0)
        return false;

    std::uint64_t firstSample = 1;
    if (!chunkRuns.empty()) {
        const ChunkRun& last = chunkRuns.back();
        // First chunks must rise strictly, or the difference below would wrap around. A refused
        // run leaves the table as it was.
        if (firstChunk <= last.firstChunk)
            return false;
        // If chunks from 1 on hold 5 samples each and a new run begins at chunk 4, its first
        // sample is 1 + 3 * 5 = 16.
        firstSample =
            last.firstSample + std::uint64_t(firstChunk - last.firstChunk) * last.samplesPerChunk;
    }
    chunkRuns.push_back({firstSample, firstChunk, samplesPerChunk, descriptionIndex});
    return true;
}

std::uint64_t SampleTable::totalSize() const
{
    if (constantSize != 0)
        return std::uint64_t(constantSize) * sampleCount;
    return std::accumulate(sizes.begin(), sizes.end(), std::uint64_t(0));
}

std::optional<std::uint64_t> SampleTable::timeOf(std::uint32_t sample) const
{
    const TimeRun* run = runHolding(timeRuns, &TimeRun::firstSample, sample);
    // The last run is found for any later sample as well, so its count has to be checked: 10
    // samples from number 11 on end with 20.
    if (!run || sample - run->firstSample >= run->count)
        return std::nullopt;
    return run->startTime + (sample - run->firstSample) * run->delta;
}

std::optional<std::uint32_t> SampleTable::sampleAt(std::uint64_t time) const
{
    const TimeRun* run = runHolding(timeRuns, &TimeRun::startTime, time);
    if (!run)
        return std::nullopt;

    const std::uint64_t last = run->count - 1;
    // A time past the run's end is held to its last sample, and a delta of 0 goes there directly
    // instead of dividing. With 10 samples of 100 units from number 1 on, time 250 gives sample 3
    // and time 5000 gives sample 10.
    const std::uint64_t inRun = run->delta == 0 ? last : (time - run->startTime) / run->delta;
    const std::uint64_t sample = run->firstSample + std::min(inRun, last);
    if (sample > sampleCount)
        return std::nullopt;
    return std::uint32_t(sample);
}

std::optional<SampleTable::Location> mp4LocateSample(const SampleTable& table, std::uint32_t sample,
                                                     const SampleTable::Location& previous)
{
    using ChunkRun = SampleTable::ChunkRun;
    const ChunkRun* run = runHolding(table.chunkRuns, &ChunkRun::firstSample, sample);
    if (!run || sample > table.sampleCount)
        return std::nullopt;

    const std::uint64_t inRun = sample - run->firstSample;
    // Subtracting the first run's chunk number turns the result into an index from 0. With 5
    // samples per chunk from chunk 1 and 2 from chunk 4, sample 19 is 3 into the second run: index
    // 4 - 1 + 3 / 2 = 4, with one sample before it in the chunk.
    const std::uint64_t chunk =
        run->firstChunk - table.chunkRuns.front().firstChunk + inRun / run->samplesPerChunk;
    // The last chunk run has no end of its own, so the list of offsets sets the limit.
    if (chunk >= table.chunkOffsets.size())
        return std::nullopt;

    const auto inChunk = std::int64_t(inRun % run->samplesPerChunk);
    const std::uint32_t size = mp4SampleSize(table, sample);
    if (table.constantSize != 0) {
        return SampleTable::Location{sample,
                                     table.chunkOffsets[chunk] + std::uint64_t(inChunk) * size,
                                     size, run->descriptionIndex};
    }

    const auto sizeOfSample = table.sizes.begin() + (sample - 1);
    // When `previous` is the sample just before in the same chunk, its end is the offset, which
    // spares summing the chunk again on sequential reads; it must come from the same table.
    // Otherwise the sizes ahead in the chunk are added up: after 10 and 20 bytes in a chunk at
    // 1000, the third sample lies at 1030.
    const std::uint64_t offset = inChunk > 0 && previous.sample + 1 == sample
                                     ? previous.offset + previous.size
                                     : std::accumulate(sizeOfSample - inChunk, sizeOfSample,
                                                       std::uint64_t(table.chunkOffsets[chunk]));
    return SampleTable::Location{sample, offset, size, run->descriptionIndex};
}

// Where sizes vary, the caller must pass a number from 1 up to the count of sizes, as it is not
// checked here.
std::uint32_t mp4SampleSize(const SampleTable& table, std::uint32_t sample)
{
    return table.constantSize != 0 ? table.constantSize : table.sizes[sample - 1];
}

bool mp4IsSyncSample(const SampleTable& table, std::uint32_t sample)
{
    // An empty result never equals a number, so a sample ahead of the first sync sample gives
    // false.
    return mp4PreviousSyncSample(table, sample) == sample;
}

std::optional<std::uint32_t> mp4PreviousSyncSample(const SampleTable& table, std::uint32_t sample)
{
    // A track without a sync table has only sync samples, so the sample is its own answer.
    if (!table.syncSamples)
        return sample;
    // The list must be ascending. For 1, 31 and 61, sample 45 gives 31, and 31 gives itself.
    const auto after = std::ranges::upper_bound(*table.syncSamples, sample);
    if (after == table.syncSamples->begin())
        return std::nullopt;
    return *std::prev(after);
}

} // namespace tamlin
