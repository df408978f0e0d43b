#include "palisade/streams/stringlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

/// The arguments that a second start forwards, and the texts of a cached service.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList strings = palisade::decodeStrings(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (palisade::decodeStrings(palisade::encodeStrings(strings)) != strings)
        std::abort();
    return 0;
}
