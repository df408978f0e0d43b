#include "tamlin/roles/segmentlist.h"

#include <algorithm>
#include <cstring>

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

std::uint32_t SegmentList::coveredBefore(std::uint32_t time) const
{
    std::uint32_t covered = 0;
    for (const auto& [start, end] : m_ranges)
        covered += std::clamp(time, start, end) - start;
    return covered;
}

void SegmentList::drop(ChunkPart& part) const
{
    if (m_ranges.empty() || part.time > m_ranges.rbegin()->second) {
        part.state = ChunkPart::Last;
    } else {
        part.state = ChunkPart::Reset;
        part.time = 0;
    }
}

void SegmentList::cutVideo(ChunkPart& part) const
{
    const auto following = m_ranges.upper_bound(part.time);
    if (following != m_ranges.begin() && part.time <= std::prev(following)->second)
        part.time = coveredBefore(part.time);
    else
        drop(part);
}

void SegmentList::cutAudio(ChunkPart& part, const AudioDescription& format) const
{
    if (format.blockAlign <= 0 || format.samplerate <= 0 || !part.resource) {
        cutVideo(part);
        return;
    }

    const auto offsetOf = [&](std::uint32_t time) {
        const std::uint64_t elapsed = time > part.time ? time - part.time : 0;
        const std::uint64_t frames = elapsed * format.samplerate / 1000;
        return std::min<std::uint64_t>(frames, part.size) * format.blockAlign;
    };

    std::uint8_t* bytes = part.resource->data();
    std::uint32_t kept = 0;
    for (const auto& [start, end] : m_ranges) {
        const std::uint64_t from = offsetOf(start);
        const std::uint64_t to = std::min<std::uint64_t>(offsetOf(end), part.size);
        if (from >= to)
            continue;
        if (from != kept)
            std::memmove(bytes + kept, bytes + from, to - from);
        kept += static_cast<std::uint32_t>(to - from);
    }
    part.resource->endAccess();

    if (kept == 0) {
        drop(part);
        return;
    }
    part.size = kept;
    part.time = coveredBefore(part.time);
}

} // namespace tamlin
