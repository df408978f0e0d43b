#include "syncmodel/setup/setupstream.h"

#include "syncmodel/setup/basesetup.h"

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
    if (position < 0 || stream->size(size) < 0 || size < std::uint64_t(position))
        return 0;
    return size - std::uint64_t(position);
}

HRESULT seekTo(platform::IStream* stream, std::uint64_t position)
{
    return stream->seek(std::int64_t(position), platform::SeekOrigin::Start);
}

HRESULT readStoredCount(platform::IStream* stream, std::int32_t& count, std::uint64_t bytesEach)
{
    const HRESULT result = CBaseSetup::ReadLong(stream, &count);
    if (result != S_OK)
        return result;
    if (count > 0 && std::uint64_t(count) * bytesEach > remainingBytes(stream))
        return E_FAIL;
    return S_OK;
}

} // namespace syncmodel
