#pragma once

// The tests talk to the libraries through the binder, and use the phone's item values only as a
// short way to build and compare records.

#include "phone/contentconnection.h"
#include "virtualphone/content/records.h"

#include <gtest/gtest.h>

namespace itemtests {

using namespace phone;
using namespace virtualphone;

/// The record of an item, for as long as it lives.
template<typename Record>
struct RecordOf : Record
{
    explicit RecordOf(const Content& content) { fillRecord(content, this); }
    ~RecordOf() { releaseRecord(this); }
    const Record& get() const { return *this; }
};

template<typename Value>
Value copyOf(Kind kind, const auto& record)
{
    return std::get<Value>(fromRecord(kind, &record).value());
}

inline Date at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return toDateRecord(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

inline Contact sorted(Contact contact)
{
    std::ranges::stable_sort(contact.fields, {}, &Field::subType);
    return contact;
}

/// Has every kind of value in every sub-type, known or not, and texts that are hard to encode.
inline Contact contactWithEverything()
{
    const QString awkward = u" Åsa; \"Ж\", C:\\new=41 😀\rEND:VCARD "_qs.repeated(4);
    Contact contact;
    for (std::uint32_t subType = 1; subType <= 520; ++subType) {
        if ((subType > 120 && subType < 255) || (subType > 310 && subType < 512))
            continue;
        const Field::Value values[] = {awkward + QString::number(subType),
                                       at(1969, 7, int(subType % 28 + 1)),
                                       Picture{{}, "\xFF\xD8" + QByteArray(300, '\0')},
                                       PostalAddress{"1", "2", awkward, "4", "5", "6", "7"},
                                       Impp{3, 4, "xmpp:ann@example.org"},
                                       subType * 1000,
                                       std::monostate()};
        contact.add(subType, values[int(contactValueKind(subType))]);
    }
    contact.add(field::kLastName, u"A second last name"_qs);
    return sorted(contact);
}

} // namespace itemtests
