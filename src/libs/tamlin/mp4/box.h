#pragma once

#include "tamlin/bitstream/bytes.h"

namespace tamlin {

inline constexpr std::size_t kBoxHeaderSize = 8;

struct Box
{
    std::uint32_t type = 0;
    ByteView payload;

    bool is(std::string_view name) const { return type == packedCode(name); }
};

/// Takes the next box. Throws MalformedData when its 32-bit size is below 8 or reaches too far.
inline Box takeBox(ByteReader& reader)
{
    const std::uint32_t size = reader.u32();
    if (size < kBoxHeaderSize)
        throw MalformedData("a box is smaller than its header");
    const std::uint32_t type = reader.u32();
    return {type, reader.take(size - kBoxHeaderSize)};
}

/// A box header for a size that was counted before the box is written.
inline void writeBoxHeader(ByteWriter& writer, std::uint64_t size, std::string_view type)
{
    writer.u32(size).u32(packedCode(type));
}

/// A full box header of version 0.
inline void writeFullBoxHeader(ByteWriter& writer, std::uint64_t size, std::string_view type,
                               std::uint32_t flags)
{
    writeBoxHeader(writer, size, type);
    writer.u32(flags);
}

/// Writes a box header, and makes whatever is written during its lifetime the box's payload.
class BoxScope
{
public:
    BoxScope(ByteWriter& writer, std::uint32_t type)
        : m_writer(writer)
        , m_start(writer.size())
    {
        writer.u32(0).u32(type);
    }

    BoxScope(ByteWriter& writer, std::string_view type)
        : BoxScope(writer, packedCode(type))
    {}

    /// A full box of version 0.
    BoxScope(ByteWriter& writer, std::string_view type, std::uint32_t flags)
        : BoxScope(writer, type)
    {
        writer.u32(flags);
    }

    BoxScope(const BoxScope&) = delete;
    BoxScope& operator=(const BoxScope&) = delete;
    ~BoxScope() { m_writer.patch(m_start, m_writer.size() - m_start, 4); }

private:
    ByteWriter& m_writer;
    std::size_t m_start;
};

/// A box of free space; `size` counts its header.
inline void mp4WriteFree(ByteWriter& writer, std::size_t size)
{
    writeBoxHeader(writer, size, "free");
    writer.zeros(size - kBoxHeaderSize);
}

} // namespace tamlin
