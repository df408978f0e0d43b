// The number fields of the partnership's pages: the bytes as typed text, read by each format.

#include "quenlo2/pages/datatype/integertext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    int accepted = 0;
    for (const char* format : {"%d", "%ld", "%sd", "%u", "%lu", "%su", "%", ""}) {
        const QString pattern = QString::fromLatin1(format);
        if (const std::optional<std::int32_t> value = quenlo2::ScanIntegerText(text, pattern)) {
            // What is read back from its own text is the same number.
            if (quenlo2::ScanIntegerText(quenlo2::FormatIntegerText(*value, pattern), pattern)
                != value)
                __builtin_trap();
            ++accepted;
        }
    }
    return accepted > 8 ? 1 : 0;
}
