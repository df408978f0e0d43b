// A log file's bytes as the viewer reads them.

#include "viewerfuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    quenlolvfuzzing::ShowLogFile(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
