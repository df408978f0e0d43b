#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tamlin {

/// Where and when the samples of a track are. Samples count from 1. Every lookup is a binary
/// search, and gives nothing when the tables contradict each other.
struct SampleTable
{
    /// Consecutive samples of one duration.
    struct TimeRun
    {
        std::uint64_t firstSample = 0;
        std::uint64_t startTime = 0;
        std::uint32_t count = 0;
        std::uint32_t delta = 0;
    };

    /// Consecutive chunks that hold the same number of samples.
    struct ChunkRun
    {
        std::uint64_t firstSample = 0;
        std::uint32_t firstChunk = 0;
        std::uint32_t samplesPerChunk = 0;
        std::uint32_t descriptionIndex = 0;
    };

    struct Location
    {
        std::uint32_t sample = 0;
        std::uint64_t offset = 0;
        std::uint32_t size = 0;
        std::uint32_t descriptionIndex = 0;
    };

    /// Runs are added in the order of the file.
    void addTimeRun(std::uint32_t count, std::uint32_t delta);
    /// False when the run does not follow the one before or holds no samples.
    bool addChunkRun(std::uint32_t firstChunk, std::uint32_t samplesPerChunk,
                     std::uint32_t descriptionIndex);

    std::uint64_t totalSize() const;
    /// The decoding time, in the track's timescale.
    std::optional<std::uint64_t> timeOf(std::uint32_t sample) const;
    /// The last sample for a time behind the end.
    std::optional<std::uint32_t> sampleAt(std::uint64_t time) const;

    bool hasSizes = false;
    std::uint32_t sampleCount = 0;
    std::uint32_t constantSize = 0; ///< 0 when the sizes are listed
    std::vector<std::uint32_t> sizes;
    std::vector<std::uint32_t> chunkOffsets;
    std::vector<TimeRun> timeRuns;
    std::vector<ChunkRun> chunkRuns;
    std::optional<std::vector<std::uint32_t>> syncSamples; ///< ascending; none: all are key frames
};

/// Where the sample lies and how large it is. `previous` saves adding up the chunk's sizes when it
/// is the sample before.
std::optional<SampleTable::Location> mp4LocateSample(const SampleTable& table, std::uint32_t sample,
                                                     const SampleTable::Location& previous);
/// The size of a sample that exists.
std::uint32_t mp4SampleSize(const SampleTable& table, std::uint32_t sample);
bool mp4IsSyncSample(const SampleTable& table, std::uint32_t sample);
/// The last key frame at or before `sample`.
std::optional<std::uint32_t> mp4PreviousSyncSample(const SampleTable& table, std::uint32_t sample);

} // namespace tamlin
