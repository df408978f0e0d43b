#include "sync/engines/organizer/text/orgtext.h"

/// Any text read as a date and a unique id; what reads is written and reads again the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const std::optional<organizer::OrgDate> date = org50::ParseOrgDate(text)) {
        const QString written = org50::FormatOrgDate(*date);
        const std::optional<organizer::OrgDate> again = org50::ParseOrgDate(written);
        if (!again || org50::FormatOrgDate(*again) != written)
            __builtin_trap();
    }
    const organizer::OrgUniqueId id = org50::ParseUniqueId(text);
    const organizer::OrgUniqueId back = org50::ParseUniqueId(org50::FormatUniqueId(id, false));
    if (back.first != id.first || back.second != id.second)
        __builtin_trap();
    QString title;
    QString description;
    org50::SplitTitleAndDescription(text, title, description);
    return 0;
}
