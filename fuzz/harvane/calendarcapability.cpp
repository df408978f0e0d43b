// The capability document of a phone's calendar, whose field lengths limit the meeting editor.

#include "harvane/calendar/calendarhandlerthread.h"
#include "phone/capability.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    harvane::QellCalendarHandlerThread reader(nullptr, QStringLiteral("0"), false);
    reader.parseFieldLengths(text);
    phone::fieldLengths(text, phone::CapabilityPick::LastNumber);
    return 0;
}
