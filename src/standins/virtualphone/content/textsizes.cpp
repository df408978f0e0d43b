#include "virtualphone/content/textsizes.h"

#include "virtualphone/core/phonestate.h"

#include <algorithm>

namespace virtualphone {
namespace {

constexpr TextSize kTextSizes[] = {
    {TextKind::ContactName, u"ContactNameSize", u"Harvane_ConNameSize", 50},
    {TextKind::ContactText, u"ContactTextSize", u"Harvane_ConTextSize", 255},
    {TextKind::ContactNumber, u"ContactNumberSize", u"Harvane_ConNumberSize", 40},
    {TextKind::CalendarText, u"CalTextSize", u"Harvane_CalTextSize", 160},
    {TextKind::CalendarNumber, u"CalNumberSize", u"Harvane_CalNumberSize", 48},
    {TextKind::CalendarLocation, u"CalLocationSize", u"Harvane_CalLocationSize", 60},
    {TextKind::Note, u"NoteTextSize", u"Harvane_NoteTextSize", 3000},
};

} // namespace

std::span<const TextSize> textSizes()
{
    return kTextSizes;
}

int textSize(const PhoneState* phone, TextKind kind)
{
    const TextSize& entry = *std::ranges::find(kTextSizes, kind, &TextSize::kind);
    return phone ? phone->sizeProperty(entry.property.toString(), entry.size) : entry.size;
}

} // namespace virtualphone
