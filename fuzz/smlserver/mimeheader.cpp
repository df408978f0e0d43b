#include "sync/duzezudaruzi/server/mail/headertext.h"

#include <cstddef>
#include <cstdint>

using namespace duzezudaruzi;

/// A received header value decoded, then written back with and without folding at blanks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString decoded = DecodeHeaderText(value, data[0] & 1);
    EncodeHeaderText(decoded, data[0] >> 2, data[0] & 2);
    FormatAddressHeader(u"To"_qs, decoded, data[0] & 2);
    DecodeQuotedPrintable(value.toLatin1());
    return 0;
}
