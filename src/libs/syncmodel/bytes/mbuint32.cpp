#include "syncmodel/bytes/mbuint32.h"

namespace syncmodel {

HRESULT EncodeMbUInt32(std::uint32_t value, std::uint8_t (&bytes)[5], int& count)
{
    std::uint8_t groups[kMaxMbUInt32Bytes] = {};
    count = 0;
    do {
        groups[count++] = std::uint8_t(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < kMaxMbUInt32Bytes);
    for (int i = 0; i < kMaxMbUInt32Bytes; ++i)
        bytes[i] = 0;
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
            if (value)
                *value = result;
            if (count)
                *count = read;
            return S_OK;
        }
    }
    return S_FALSE;
}

} // namespace syncmodel
