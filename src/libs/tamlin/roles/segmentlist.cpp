#include "tamlin/roles/segmentlist.h"

#include "tamlin/base/exception.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace tamlin {

void SegmentList::add(std::uint32_t start, std::uint32_t end)
{
    auto [range, isNew] = m_ranges.try_emplace(start, end);
    if (!isNew)
        return;
    if (range != m_ranges.begin() && std::prev(range)->second >= start)
        --range;

    auto following = std::next(range);
    while (following != m_ranges.end() && following->first <= range->second) {
        range->second = std::max(range->second, following->second);
        following = m_ranges.erase(following);
    }
}

SegmentList::Classification SegmentList::classifyRange(std::uint32_t from, std::uint32_t to,
                                                       SegmentList& pieces) const
{
    Classification result;
    bool found = false;
    std::uint32_t previousEnd = 0;
    for (const auto& [start, end] : m_ranges) {
        if (!found)
            result.gap += start - previousEnd;
        if (to < start)
            return result;
        if (from >= start && end >= to)
            return {Inside, result.gap};

        if (start < to && to < end) {
            pieces.add(start, to);
            if (result.coverage != Contains)
                result.coverage = EndsInside;
            found = true;
        } else if (to != start && from < end) {
            if (start < from) {
                pieces.add(from, end);
                if (result.coverage != Contains)
                    result.coverage = StartsInside;
            } else {
                pieces.add(start, end);
                result.coverage = Contains;
            }
            found = true;
        }
        previousEnd = end;
    }
    // Without ranges nothing can ever be covered, so every stretch lies after the last.
    if (!found && (m_ranges.empty() || m_ranges.rbegin()->second < from))
        result.coverage = AfterLast;
    return result;
}

SegmentList::Classification SegmentList::classifyTime(std::uint32_t time) const
{
    Classification result;
    std::uint32_t previousEnd = 0;
    for (const auto& [start, end] : m_ranges) {
        result.gap += start - previousEnd;
        if (time < start)
            return result;
        if (time <= end)
            return {Inside, result.gap};
        previousEnd = end;
    }
    result.coverage = AfterLast;
    return result;
}

std::optional<SegmentList::Range> SegmentList::nextRangeAfter(std::uint32_t time) const
{
    const auto range = m_ranges.lower_bound(time);
    if (range == m_ranges.end())
        return std::nullopt;
    return *range;
}

/// Moves a chunk that lies inside a range back by the gaps before it, ends the stream at one after
/// the last range, and drops any other.
void SegmentList::placeWhole(ChunkPart& part, Classification where)
{
    switch (where.coverage) {
    case Inside:
        part.time -= where.gap;
        break;
    case AfterLast:
        part.state = ChunkPart::Last;
        break;
    default:
        part.state = ChunkPart::Reset;
        part.time = 0;
        break;
    }
}

void SegmentList::cutVideo(ChunkPart& part) const
{
    placeWhole(part, classifyTime(part.time));
}

void SegmentList::cutAudio(ChunkPart& part, const AudioDescription& format) const
{
    const auto bytesPer10ms = static_cast<std::uint32_t>(std::max(0, format.blockAlign)
                                                         * std::max(0, format.samplerate) / 100);
    if (bytesPer10ms == 0 || !part.resource) {
        cutVideo(part);
        return;
    }

    const std::uint64_t tenths = std::uint64_t{part.size} * 100 / bytesPer10ms;
    const std::uint64_t end = part.time + tenths / 10 + 1;
    const auto last = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(end, std::numeric_limits<std::uint32_t>::max()));

    SegmentList pieces;
    const Classification where = classifyRange(part.time, last, pieces);
    if (where.coverage == Outside || where.coverage == Inside || where.coverage == AfterLast)
        placeWhole(part, where);
    else
        cutPieces(part, pieces, bytesPer10ms, static_cast<std::uint32_t>(format.blockAlign),
                  where.gap);
}

/// Joins the covered pieces of a partly covered chunk. Offsets are rounded down to whole sample
/// frames, so that a cut never splits a frame between its channels.
void SegmentList::cutPieces(ChunkPart& part, const SegmentList& pieces, std::uint32_t bytesPer10ms,
                            std::uint32_t blockAlign, std::uint32_t gap) const
{
    const std::optional<Range> first = pieces.nextRangeAfter(0);
    if (!first)
        throw FatalException("#E# SEGMENT implementation");

    const auto offsetOf = [&](std::uint32_t time) {
        const std::uint64_t bytes = std::uint64_t{time - part.time} * bytesPer10ms / 10;
        return std::min<std::uint64_t>(bytes - bytes % blockAlign, part.size);
    };

    std::uint8_t* bytes = part.resource->data();
    std::vector<std::uint8_t> joined;
    for (std::optional<Range> piece = first; piece;) {
        const std::uint64_t from = offsetOf(std::max(piece->first, part.time));
        const std::uint64_t to = offsetOf(piece->second);
        if (from < to)
            joined.insert(joined.end(), bytes + from, bytes + to);
        if (piece->second == std::numeric_limits<std::uint32_t>::max())
            break;
        piece = pieces.nextRangeAfter(piece->second + 1);
    }
    if (!joined.empty())
        std::memcpy(bytes, joined.data(), joined.size());
    part.resource->endAccess();

    if (joined.empty()) {
        // Nothing but a rounding remainder of the chunk was covered.
        part.state = ChunkPart::Reset;
        part.time = 0;
        return;
    }
    part.size = static_cast<std::uint32_t>(joined.size());
    part.time = first->first - gap;
}

} // namespace tamlin
