/*
 * Gives the setup code plain calls over a stream: a write or read that moves fewer bytes than
 * asked for becomes a result code the caller can test. Position, size and count checks work on any
 * stream. The calls that reserve room, fill or view bytes in place first ask the stream for its
 * IStreamMemory interface, and a stream without it gets a buffer, an empty result or no action.
 */
#include "syncmodel/setup/setupstream.h"

#include "syncmodel/setup/basesetup.h"

#include "platform/storage/streammemory.h"

#include <QByteArray>

#include <algorithm>

namespace syncmodel {

HRESULT writeAll(platform::IStream* stream, const void* data, std::uint32_t count)
{
    std::uint32_t done = 0;
    const platform::StorageStatus status = stream->write(data, count, &done);
    if (status < 0)
        return status;
    return done == count ? S_OK : platform::STG_E_WRITEFAULT;
}

HRESULT readExact(platform::IStream* stream, void* data, std::uint32_t count)
{
    std::uint32_t done = 0;
    const platform::StorageStatus status = stream->read(data, count, &done);
    if (status < 0)
        return status;
    return done == count ? S_OK : S_FALSE;
}

std::int64_t positionOf(platform::IStream* stream)
{
    std::uint64_t position = 0;
    if (stream->seek(0, platform::SeekOrigin::Current, &position) < 0)
        return -1;
    return std::int64_t(position);
}

std::uint64_t remainingBytes(platform::IStream* stream)
{
    std::uint64_t size = 0;
    const std::int64_t position = positionOf(stream);
    // Comparing before subtracting matters: with a position of 10 in a stream of 8 bytes, the
    // unsigned difference would wrap to a huge count instead of 0.
    if (position < 0 || stream->size(size) < 0 || size < std::uint64_t(position))
        return 0;
    return size - std::uint64_t(position);
}

HRESULT seekTo(platform::IStream* stream, std::uint64_t position)
{
    return stream->seek(std::int64_t(position), platform::SeekOrigin::Start);
}

namespace {

platform::IStreamMemory* memoryOf(platform::IStream* stream)
{
    return static_cast<platform::IStreamMemory*>(
        stream->queryInterface(platform::IStreamMemory::kInterfaceId));
}

} // namespace

void reserveRoom(platform::IStream* stream, std::uint64_t size)
{
    if (platform::IStreamMemory* memory = memoryOf(stream))
        (void)memory->reserve(size);
}

HRESULT writeMade(platform::IStream* stream, std::uint32_t most,
                  const std::function<std::uint32_t(char* where)>& fill, std::uint32_t& made)
{
    made = 0;
    if (platform::IStreamMemory* memory = memoryOf(stream)) {
        const platform::StorageStatus status = memory->writeInPlace(most, fill, &made);
        return status < 0 ? status : S_OK;
    }
    QByteArray buffer(qsizetype(most), Qt::Uninitialized);
    // The clamp keeps the write inside the buffer if `fill` reports more than `most`. On this path
    // `made` stays 0 unless the whole write succeeds.
    const std::uint32_t filled = std::min(fill(buffer.data()), most);
    const HRESULT result = writeAll(stream, buffer.constData(), filled);
    if (succeeded(result))
        made = filled;
    return result;
}

std::optional<QByteArrayView> unreadInPlace(platform::IStream* stream)
{
    platform::IStreamMemory* memory = memoryOf(stream);
    QByteArrayView bytes;
    if (!memory || memory->unread(bytes) < 0)
        return std::nullopt;
    return bytes;
}

HRESULT readStoredCount(platform::IStream* stream, std::int32_t& count, std::uint64_t bytesEach)
{
    const HRESULT result = CBaseSetup::ReadLong(stream, &count);
    if (result != S_OK)
        return result;
    // Both factors are unsigned 64-bit here, so a 32-bit product cannot overflow. With count 10
    // and bytesEach 8, fewer than 80 remaining bytes give E_FAIL. Zero and negative counts skip
    // this check.
    if (count > 0 && std::uint64_t(count) * bytesEach > remainingBytes(stream))
        return E_FAIL;
    return S_OK;
}

} // namespace syncmodel
