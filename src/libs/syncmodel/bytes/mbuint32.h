#pragma once

// WBXML multi-byte integers: seven bits a byte, the most significant group first, bit 7 set on
// every byte but the last.

#include "syncmodel/bytes/bytestream.h"
#include "syncmodel/results.h"

#include "platform/export.h"

#include <cstdint>
#include <functional>

namespace platform {
class IStream;
}

namespace syncmodel {

/// The longest encoding that a 32-bit value needs; a longer one is refused when reading.
inline constexpr int kMaxMbUInt32Bytes = 5;

KAVREL_EXPORT HRESULT EncodeMbUInt32(std::uint32_t value, std::uint8_t (&bytes)[5], int& count);
KAVREL_EXPORT HRESULT AppendMbUInt32(std::uint32_t value, CByteStream& stream);
/// Writes the encoding in one write and answers its result.
KAVREL_EXPORT HRESULT WriteMbUInt32(std::uint32_t value, platform::IStream* stream);

/// Gives one byte: 0, or non-zero at the end of the data.
using ByteSource = std::function<int(std::uint8_t& byte)>;

/// 0 with the value and its byte count; 1 when the data ended or the integer ran beyond five
/// bytes (the outputs are then not written).
KAVREL_EXPORT HRESULT ReadMbUInt32FromSource(const ByteSource& source, std::uint32_t* value,
                                             int* count);
/// As from a byte source; E_FAIL without a stream.
KAVREL_EXPORT HRESULT ReadMbUInt32FromIStream(platform::IStream* stream, std::uint32_t* value,
                                              int* count);

} // namespace syncmodel
