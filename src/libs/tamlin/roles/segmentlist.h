#pragma once

#include "tamlin/process/chunk.h"
#include "tamlin/process/contentdescription.h"

#include <map>

namespace tamlin {

/// The stretches of a source, in milliseconds, that a process is to use. It cuts chunks to them
/// and moves their times together, so that the result has no gaps.
class SegmentList
{
public:
    /// Overlapping ranges are joined. A range that starts where another does is ignored.
    void add(std::uint32_t start, std::uint32_t end);
    const std::map<std::uint32_t, std::uint32_t>& ranges() const { return m_ranges; }

    /// Audio of an unknown byte rate is kept or dropped whole, by its time.
    void cutAudio(ChunkPart& part, const AudioDescription& format) const;
    void cutVideo(ChunkPart& part) const;

private:
    /// How much of the time before `time` is covered.
    std::uint32_t coveredBefore(std::uint32_t time) const;
    void drop(ChunkPart& part) const;

    std::map<std::uint32_t, std::uint32_t> m_ranges;
};

} // namespace tamlin
