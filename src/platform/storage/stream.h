#pragma once

#include "platform/component.h"
#include "platform/storage/storageerror.h"

#include <cstdint>

namespace platform {

constexpr std::uint32_t STGC_DEFAULT = 0;
constexpr std::uint32_t STGC_OVERWRITE = 1;
constexpr std::uint32_t STGC_ONLYIFCURRENT = 2;

/// Where a seek counts from.
enum class SeekOrigin : std::uint32_t {
    Start = 0,
    Current = 1,
    End = 2,
};

/// A sequence of bytes with a position, such as a stream of a compound file or one in memory.
/// Sizes and positions are 64-bit. One thread uses an object at a time.
class IStream : public IComponent
{
public:
    static constexpr Guid kInterfaceId = Guid::of("{B0F7DED7-755E-4BFA-8748-1A7DD1ED5E1D}");

    /// Reads up to `count` bytes at the position and moves past them. Fewer, down to none, at the
    /// end, which is no failure. `done` (may be null) receives the number read, also on failure.
    virtual StorageStatus read(void* buffer, std::uint32_t count,
                               std::uint32_t* done = nullptr) = 0;
    /// Writes `count` bytes at the position, growing the stream when needed; a position beyond the
    /// end first fills the gap with zeros. `done` (may be null) receives the number written.
    virtual StorageStatus write(const void* data, std::uint32_t count,
                                std::uint32_t* done = nullptr) = 0;
    /// Moves the position; it may lie beyond the end, never before the start
    /// (STG_E_INVALIDFUNCTION). `position` (may be null) receives the new one.
    virtual StorageStatus seek(std::int64_t offset, SeekOrigin origin,
                               std::uint64_t* position = nullptr) = 0;
    /// Cuts the stream or extends it with zeros; the position stays.
    virtual StorageStatus setSize(std::uint64_t size) = 0;
    virtual StorageStatus size(std::uint64_t& size) = 0;
    /// Takes STGC_ flags. A stream that writes through to what holds it only reports here whether
    /// it is still usable.
    virtual StorageStatus commit(std::uint32_t flags = STGC_DEFAULT) = 0;
    virtual StorageStatus revert() = 0;

protected:
    ~IStream() = default;
};

} // namespace platform
