#pragma once

// How long a phone synchronised without SyncML lets its texts be, in 16-bit units. Each kind of
// text has the phone's own size, which a property of the phone of that kind's name replaces. The
// configuration server tells the PC the same sizes, so that the PC cuts a text where the phone
// would and names what it cut.

#include <QStringView>

#include <span>

namespace virtualphone {

class PhoneState;

enum class TextKind {
    ContactName,
    ContactText,
    ContactNumber,
    CalendarText,
    CalendarNumber,
    CalendarLocation,
    Note,
};

struct TextSize
{
    TextKind kind;
    /// The phone's property that replaces the size, such as "ContactNameSize".
    QStringView property;
    /// The configuration server's key that tells the PC the size, such as "Harvane_ConNameSize".
    QStringView capabilityKey;
    /// The phone's own.
    int size;
};

/// Every kind of text that the phone holds to a size.
std::span<const TextSize> textSizes();

/// The size of `kind` on the phone; a model's own without a phone.
int textSize(const PhoneState* phone, TextKind kind);

} // namespace virtualphone
