// Bytes as the LogML document inside a wrapped log file, so that mutations reach the document.

#include "viewerfuzzing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), qsizetype(size));
    quenlolvfuzzing::ShowLogFile(quenlolvfuzzing::WrappedLog(document));
    return 0;
}
