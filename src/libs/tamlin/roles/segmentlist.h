#pragma once

#include "tamlin/process/chunk.h"
#include "tamlin/process/contentdescription.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace tamlin {

/// The stretches of a source, in milliseconds, that a process is to use. It cuts chunks to them
/// and moves their times together, so that the result has no gaps.
class SegmentList
{
public:
    using Range = std::pair<std::uint32_t, std::uint32_t>;

    /// Where a time or a stretch of time lies against the ranges.
    enum Coverage : int {
        Outside = 0,      ///< before a range, or between two
        Inside = 1,       ///< within one range
        EndsInside = 2,   ///< ends within a range that starts later
        StartsInside = 3, ///< starts within a range that ends earlier
        Contains = 4,     ///< holds a whole range
        AfterLast = 5,    ///< after the last range
    };

    struct Classification
    {
        Coverage coverage = Outside;
        /// The time not covered by ranges from 0 up to the first range that is met.
        std::uint32_t gap = 0;
    };

    /// Overlapping ranges are joined. A range that starts where another does is ignored.
    void add(std::uint32_t start, std::uint32_t end);
    const std::map<std::uint32_t, std::uint32_t>& ranges() const { return m_ranges; }

    /// Classifies [from, to]; the covered parts of a partly covered stretch go into `pieces`.
    Classification classifyRange(std::uint32_t from, std::uint32_t to, SegmentList& pieces) const;
    Classification classifyTime(std::uint32_t time) const;
    /// The first range that starts at or after `time`.
    std::optional<Range> nextRangeAfter(std::uint32_t time) const;

    /// Audio of an unknown byte rate is kept or dropped whole, by its time.
    void cutAudio(ChunkPart& part, const AudioDescription& format) const;
    void cutVideo(ChunkPart& part) const;

private:
    static void placeWhole(ChunkPart& part, Classification where);
    void cutPieces(ChunkPart& part, const SegmentList& pieces, std::uint32_t bytesPer10ms,
                   std::uint32_t blockAlign, std::uint32_t gap) const;

    std::map<std::uint32_t, std::uint32_t> m_ranges;
};

} // namespace tamlin
