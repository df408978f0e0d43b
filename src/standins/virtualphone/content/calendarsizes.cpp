/*
 * Finds how long a phone lets a calendar entry's texts be and cuts them in place, through a table
 * that ties each field to its size.
 */
#include "virtualphone/content/calendarsizes.h"

#include "virtualphone/content/textsizes.h"

#include "virtualphone/core/phonestate.h"

#include <algorithm>

namespace virtualphone {
namespace {

using namespace phone;

/// A text field that the phone keeps up to a size, and its name in a calendar file.
struct SizedField
{
    std::uint32_t subType;
    const char16_t* name;
    int CalendarSizes::*size;
};

constexpr SizedField kSizedFields[] = {
    {field::kSubject, u"SUMMARY", &CalendarSizes::text},
    {field::kLocation, u"LOCATION", &CalendarSizes::location},
};
constexpr SizedField kCallNumber = {field::kDescription, u"DESCRIPTION", &CalendarSizes::number};

// A description has a size only in a call, where it holds the number. In other entries it finds no
// row and stays whole.
const SizedField* sizedFieldOf(const Field& field, std::uint32_t entryType)
{
    if (entryType == kEntryCall && field.subType == kCallNumber.subType)
        return &kCallNumber;
    const auto found = std::ranges::find(kSizedFields, field.subType, &SizedField::subType);
    return found == std::end(kSizedFields) ? nullptr : found;
}

/// Whether the text was longer than `size`, which it is then cut to.
bool cutTo(QString& text, int size)
{
    if (text.size() <= std::max(size, 0))
        return false;
    // With size 5 and the first half of a pair as fifth unit, the text is cut to 4 units. A
    // negative size counts as 0.
    const bool splitsPair = size > 0 && text.at(size - 1).isHighSurrogate();
    text.truncate(std::max(splitsPair ? size - 1 : size, 0));
    return true;
}

} // namespace

CalendarSizes CalendarSizes::of(const PhoneState& phone)
{
    // The values go by position, so they must keep the members' order: text, number, location.
    return {textSize(&phone, TextKind::CalendarText), textSize(&phone, TextKind::CalendarNumber),
            textSize(&phone, TextKind::CalendarLocation)};
}

QStringList fitToSizes(CalendarEntry& entry, const CalendarSizes& sizes)
{
    QStringList cut;
    for (Field& field : entry.fields) {
        auto* text = std::get_if<QString>(&field.value);
        const SizedField* sized = text ? sizedFieldOf(field, entry.type) : nullptr;
        if (!sized || !cutTo(*text, sizes.*sized->size))
            continue;
        // Tells the allowed size, which can be one more than what was kept when a pair was
        // dropped.
        cut << u"%1 beyond %2 characters"_qs.arg(QString::fromUtf16(sized->name))
                   .arg(sizes.*sized->size);
    }
    return cut;
}

} // namespace virtualphone
