#include "syncmodel/bytes/scramblebytes.h"

namespace syncmodel {
namespace {

// A byte is four fields of two bits. The outer two trade places; the inner two are complemented.
constexpr std::uint8_t kLowField = 0x03;
constexpr std::uint8_t kHighField = 0xC0;
constexpr std::uint8_t kInnerFields = 0x3C;
constexpr int kOuterDistance = 6;

constexpr std::uint8_t scramble(std::uint8_t byte)
{
    const auto low = std::uint8_t((byte & kLowField) << kOuterDistance);
    const auto high = std::uint8_t((byte & kHighField) >> kOuterDistance);
    const auto inner = std::uint8_t(~byte & kInnerFields);
    return std::uint8_t(low | high | inner);
}

static_assert(scramble(scramble(0x5A)) == 0x5A && scramble(0x00) == 0x3C);

} // namespace

int ScrambleBytes(std::uint8_t* bytes, std::uint32_t count)
{
    for (std::uint32_t index = 0; index < count; ++index)
        bytes[index] = scramble(bytes[index]);
    return 0;
}

} // namespace syncmodel
