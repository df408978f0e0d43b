#include "syncmodel/icalendar/calendarimport.h"

#include <cstdlib>

using namespace syncmodel;

namespace {

/// Every property of a phone's entry is one line of the text: no value can end a line early or
/// begin a property of its own.
bool isOneLineEach(const QByteArray& text, const CImportedItem& item)
{
    // BEGIN and END of the calendar and of the entry, VERSION and the entry's type.
    constexpr qsizetype kFrameLines = 6;
    const qsizetype lines = text.count("\r\n");
    if (text.count('\r') != lines || text.count('\n') != lines)
        return false;
    return lines == qsizetype(item.entry->GetData()->GetCount()) + kFrameLines;
}

} // namespace

/// Any bytes imported as an iCalendar calendar: refused whole with a reason, or taken with every
/// item the text that a phone reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const CCalendarImport imported = ImportICalendar(bytes);
    if (!imported.refusal.isEmpty() && !imported.items.empty())
        std::abort();
    for (const CImportedItem& item : imported.items) {
        if (!item.entry)
            std::abort();
        const QByteArray text = PhoneCalendarText(item);
        if ((item.kind == ImportedKind::Journal) != text.isEmpty())
            std::abort();
        if (!text.isEmpty() && !isOneLineEach(text, item))
            std::abort();
    }
    return 0;
}
