#pragma once

#include "tamlin/process/chunk.h"

#include <algorithm>
#include <span>

namespace tamlin {

/// The bytes behind a chunk's part, for as long as this lives.
class PartAccess
{
public:
    explicit PartAccess(const ChunkPart& part)
        : m_part(part)
    {
        if (std::uint8_t* data = part.resource ? part.resource->data() : nullptr)
            m_buffer = {data, part.resource->size()};
    }

    PartAccess(const PartAccess&) = delete;
    PartAccess& operator=(const PartAccess&) = delete;

    ~PartAccess()
    {
        if (m_part.resource)
            m_part.resource->endAccess();
    }

    /// All the room there is; empty without a buffer.
    std::span<std::uint8_t> buffer() const { return m_buffer; }

    /// What the part holds.
    std::span<const std::uint8_t> content() const
    {
        return m_buffer.first(std::min<std::size_t>(m_part.size, m_buffer.size()));
    }

    /// The resource's, or else the part's, or else the one that the stream was described with.
    std::int64_t pitch(std::int32_t described) const
    {
        if (m_part.resource && m_part.resource->pitch() != 0)
            return m_part.resource->pitch();
        return m_part.pitch != 0 ? std::int64_t(m_part.pitch) : described;
    }

private:
    const ChunkPart& m_part;
    std::span<std::uint8_t> m_buffer;
};

} // namespace tamlin
