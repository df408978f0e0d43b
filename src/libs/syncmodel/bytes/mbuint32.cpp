/*
 * Writes and reads WBXML multi-byte integers. Both writers build the bytes with `EncodeMbUInt32`,
 * and the stream reader wraps its stream as a byte source for `ReadMbUInt32FromSource`, which
 * holds the decoding loop.
 */
#include "syncmodel/bytes/mbuint32.h"

#include "platform/storage/stream.h"

namespace syncmodel {

HRESULT EncodeMbUInt32(std::uint32_t value, std::uint8_t (&bytes)[5], int& count)
{
    std::uint8_t groups[kMaxMbUInt32Bytes] = {};
    count = 0;
    // Splits off the lowest seven bits first; testing at the end gives the value 0 its one byte.
    do {
        groups[count++] = std::uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < kMaxMbUInt32Bytes);
    for (int i = 0; i < kMaxMbUInt32Bytes; ++i)
        bytes[i] = 0;
    // Reverses the groups and marks all but the last. 300 splits into 0x2C and 0x02 and is written
    // as 0x82 0x2C.
    for (int i = 0; i < count; ++i) {
        const bool last = i == count - 1;
        bytes[i] = groups[count - 1 - i] | (last ? 0 : 0x80);
    }
    return count > 0 ? S_OK : E_FAIL;
}

HRESULT AppendMbUInt32(std::uint32_t value, CByteStream& stream)
{
    std::uint8_t bytes[kMaxMbUInt32Bytes];
    int count = 0;
    const HRESULT result = EncodeMbUInt32(value, bytes, count);
    if (result == S_OK)
        stream.Append(bytes, count);
    return result;
}

HRESULT ReadMbUInt32FromSource(const ByteSource& source, std::uint32_t* value, int* count)
{
    std::uint32_t result = 0;
    for (int read = 1; read <= kMaxMbUInt32Bytes; ++read) {
        std::uint8_t byte = 0;
        if (source(byte) != 0)
            return S_FALSE;
        result = result << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            // Either output may be null when the caller doesn't need it.
            if (value)
                *value = result;
            if (count)
                *count = read;
            return S_OK;
        }
    }
    return S_FALSE;
}

HRESULT WriteMbUInt32(std::uint32_t value, platform::IStream* stream)
{
    if (!stream)
        return E_POINTER;
    std::uint8_t bytes[kMaxMbUInt32Bytes];
    int count = 0;
    const HRESULT result = EncodeMbUInt32(value, bytes, count);
    if (result != S_OK)
        return result;
    std::uint32_t done = 0;
    const platform::StorageStatus written = stream->write(bytes, std::uint32_t(count), &done);
    if (written < 0)
        return written;
    // A write that succeeds but takes fewer bytes is reported as a write fault.
    return done == std::uint32_t(count) ? S_OK : platform::STG_E_WRITEFAULT;
}

HRESULT ReadMbUInt32FromIStream(platform::IStream* stream, std::uint32_t* value, int* count)
{
    if (!stream)
        return E_FAIL;
    // Reading single bytes leaves the stream right behind the integer. A failed read and the end
    // of data both become S_FALSE.
    return ReadMbUInt32FromSource(
        [stream](std::uint8_t& byte) {
            std::uint32_t done = 0;
            return stream->read(&byte, 1, &done) == 0 && done == 1 ? 0 : 1;
        },
        value, count);
}

} // namespace syncmodel
