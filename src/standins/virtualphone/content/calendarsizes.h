#pragma once

#include "virtualphone/content/items.h"

#include <QStringList>

namespace virtualphone {

class PhoneState;

/// How long a phone synchronised without SyncML lets a calendar entry's texts be, in 16-bit
/// units (see textsizes.h).
struct CalendarSizes
{
    int text = 0;
    int number = 0;
    int location = 0;

    static CalendarSizes of(const PhoneState& phone);
};

/// Cuts the entry's summary, place and a call's number to the sizes, never inside a character
/// of two units. Names each field that it cut as "LOCATION beyond 60 characters".
QStringList fitToSizes(CalendarEntry& entry, const CalendarSizes& sizes);

} // namespace virtualphone
