// What another process sends over an automation connection: any bytes are refused or read as one
// message, and a message that is read is written back to the same bytes, so that nothing of it
// was guessed or lost.

#include "platform/automation/wire.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto message = platform::wire::decode(bytes);
    if (message && platform::wire::encode(*message) != bytes)
        std::abort();
    return 0;
}
