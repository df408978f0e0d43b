#pragma once

// The stream calls of the setup records, in one place: whole writes, exact reads, and how many
// bytes a stream still holds.

#include "syncmodel/results.h"

#include "platform/storage/stream.h"

#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <optional>

namespace syncmodel {

/// The write's failure, or STG_E_WRITEFAULT when fewer bytes were taken.
HRESULT writeAll(platform::IStream* stream, const void* data, std::uint32_t count);
/// S_OK when all `count` bytes were read, S_FALSE when the stream ended first, else the failure.
HRESULT readExact(platform::IStream* stream, void* data, std::uint32_t count);
/// The bytes from the position to the end; 0 when it cannot be told.
std::uint64_t remainingBytes(platform::IStream* stream);
HRESULT seekTo(platform::IStream* stream, std::uint64_t position);
/// The position, or −1.
std::int64_t positionOf(platform::IStream* stream);

/// Makes room in a stream whose bytes lie in memory for it to reach `size` bytes without moving
/// them as it grows; only a hint, which other streams and a failure leave as they are.
void reserveRoom(platform::IStream* stream, std::uint64_t size);
/// Writes the bytes that `fill` makes, as `IStreamMemory::writeInPlace` does: straight into a
/// stream that keeps its bytes in memory, else through a buffer. `made` receives their number.
HRESULT writeMade(platform::IStream* stream, std::uint32_t most,
                  const std::function<std::uint32_t(char* where)>& fill, std::uint32_t& made);
/// The bytes from the position to the end, where they lie, for a stream that keeps them in
/// memory; none for any other. Valid until the stream is next written.
std::optional<QByteArrayView> unreadInPlace(platform::IStream* stream);

/// Reads a stored 32-bit count and checks that `bytesEach` bytes for each of them are still
/// there: E_FAIL for a larger count, S_FALSE when the stream ended.
HRESULT readStoredCount(platform::IStream* stream, std::int32_t& count, std::uint64_t bytesEach);

/// Keeps the first failure of a sequence of writes.
struct FirstFailure
{
    HRESULT result = S_OK;
    FirstFailure& operator+=(HRESULT next)
    {
        if (succeeded(result) && failed(next))
            result = next;
        return *this;
    }
};

} // namespace syncmodel
