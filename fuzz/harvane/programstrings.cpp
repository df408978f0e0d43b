// A program or library as the launcher's grid reads it: its resource section found through the
// ELF section table, and the module in it.

#include "platform/resources/elfsection.h"
#include "platform/resources/resourcemodule.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView file(data, qsizetype(size));
    if (const std::optional<QByteArray> section =
            platform::elfSection(file, platform::kResourceSection))
        platform::ResourceModule::isModule(*section);
    return 0;
}
