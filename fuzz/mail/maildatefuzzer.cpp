#include "sync/engines/mail/engine/themessage.h"

/// Any text as a date of either form.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    outlookx::MapiDateToVObject(outlookx::VObjectDateToMapi(text));
    outlookx::VObjectDateToMapi(outlookx::MapiDateToVObject(text));
    return 0;
}
