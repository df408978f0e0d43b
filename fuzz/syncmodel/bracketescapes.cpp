// The mail-profile name decoder: the bytes as a buffer with and without a terminator.

#include "syncmodel/text/bracketescapes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> buffer(data, data + size);
    syncmodel::DecodeBracketEscapes(buffer.data(), buffer.size());
    buffer.assign(data, data + size);
    buffer.push_back('\0');
    syncmodel::DecodeBracketEscapes(buffer.data(), buffer.size());
    return 0;
}
