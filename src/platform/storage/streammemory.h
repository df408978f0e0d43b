#pragma once

#include "platform/component.h"
#include "platform/storage/storageerror.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>

namespace platform {

/// What a stream whose bytes lie in memory offers besides `IStream`, for a caller that moves
/// megabytes at once: room made for them before they are written, bytes made where they go, and
/// the unread bytes where they lie, so that neither the stream's growth nor a buffer of the
/// caller's own copies them.
class IStreamMemory : public IComponent
{
public:
    static constexpr Guid kInterfaceId = Guid::of("{F6DA5598-0498-4B30-BA49-8AF9550DBB18}");

    /// Makes room for the stream to grow to `size` bytes without moving its bytes again. Its size,
    /// content and position stay; a later write beyond the room grows it as before.
    virtual StorageStatus reserve(std::uint64_t size) = 0;
    /// Puts what `fill` makes into the stream at the position, as `write` would: `fill` gets room
    /// for `most` bytes and answers how many of them, from the first, it made; the rest of the
    /// room is no part of the stream. The position moves past those made; `done` (may be null)
    /// receives their number.
    virtual StorageStatus writeInPlace(std::uint32_t most,
                                       const std::function<std::uint32_t(char* where)>& fill,
                                       std::uint32_t* done = nullptr) = 0;
    /// The bytes from the position to the end, where they lie, and empty at or beyond the end. The
    /// position stays (seek past what was taken). They are valid until the stream is next
    /// written, cut, extended or released.
    virtual StorageStatus unread(QByteArrayView& bytes) = 0;

protected:
    ~IStreamMemory() = default;
};

} // namespace platform
