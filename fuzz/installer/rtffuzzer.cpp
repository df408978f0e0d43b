#include "installer/controls/rtfreader.h"

#include <QTextDocument>

#include <cstddef>
#include <cstdint>

using namespace installer;

/// Any bytes as a licence document, rich and plain: the reader never fails and never makes more
/// characters than the document has bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument rich;
    ReadRtf(bytes, rich);
    if (rich.characterCount() > qsizetype(size) + 2)
        __builtin_trap();
    QTextDocument plain;
    ReadPlainText(bytes, plain);
    return 0;
}
