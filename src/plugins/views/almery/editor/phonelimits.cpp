/*
 * Keeps what each phone's capability document says about text lengths and repeat intervals, and
 * answers with built-in defaults where the phone is silent. load fills two tables keyed by imei,
 * which the two lookups then read; a lookup before any load gets the defaults.
 */
#include "almery/editor/phonelimits.h"

#include "phone/capability.h"

namespace almery {
namespace {

constexpr int kDefaultFieldLength = 100;

struct DefaultInterval
{
    std::uint32_t type;
    int maximum;
};

constexpr DefaultInterval kDefaultIntervals[] = {{1, 365}, {2, 52}, {3, 12}, {4, 5}};

/// Of values given twice, the last one counts.
QMap<std::uint32_t, int> readPairs(const QString& document, QStringView section,
                                   QStringView valueTag)
{
    QMap<std::uint32_t, int> pairs;
    for (const phone::CapabilityValue& item :
         phone::capabilityValues(document, section, valueTag, phone::CapabilityPick::LastNumber))
        pairs.insert(item.id, item.value);
    return pairs;
}

} // namespace

PhoneLimits& PhoneLimits::instance()
{
    static PhoneLimits limits;
    return limits;
}

void PhoneLimits::load(const QString& imei, const QString& document)
{
    const Table lengths = readPairs(document, u"field_data", u"max_length");
    if (!lengths.isEmpty())
        m_fieldLengths.insert(imei, lengths);
    const Table intervals = readPairs(document, u"recurrency_info", u"interval_max_value");
    if (!intervals.isEmpty())
        m_intervals.insert(imei, intervals);
}

int PhoneLimits::fieldMaxLength(const QString& imei, std::uint32_t fieldId) const
{
    // An unknown imei yields an empty table, so a missing phone and a missing field both end at
    // the default.
    return m_fieldLengths.value(imei).value(fieldId, kDefaultFieldLength);
}

int PhoneLimits::recurrenceMaxInterval(const QString& imei, std::uint32_t recurrenceType) const
{
    const Table phone = m_intervals.value(imei);
    // Tested by key, not by value, so a reported 0 stands. A phone whose table lacks this type
    // still gets the default, such as 52 for type 2.
    if (phone.contains(recurrenceType))
        return phone.value(recurrenceType);
    for (const DefaultInterval& fallback : kDefaultIntervals) {
        if (fallback.type == recurrenceType)
            return fallback.maximum;
    }
    return 0;
}

} // namespace almery
