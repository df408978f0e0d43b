#include "sync/engines/organizer/text/rtftext.h"

/// Any bytes read as a notepad body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    org50::RtfToPlainText(bytes);
    return 0;
}
