#include "almery/editor/phonelimits.h"

#include <QDomDocument>

namespace almery {
namespace {

constexpr int kDefaultFieldLength = 100;

struct DefaultInterval
{
    std::uint32_t type;
    int maximum;
};

constexpr DefaultInterval kDefaultIntervals[] = {{1, 365}, {2, 52}, {3, 12}, {4, 5}};

bool hasTag(const QDomElement& element, const char* tag)
{
    return element.tagName().trimmed().toLower() == QLatin1String(tag);
}

/// Every `<any value="id"><valueTag>n</valueTag></any>` below the root's `sectionTag` children.
QMap<std::uint32_t, int> readPairs(const QDomDocument& document, const char* sectionTag,
                                   const char* valueTag)
{
    QMap<std::uint32_t, int> pairs;
    for (QDomElement section = document.documentElement().firstChildElement(); !section.isNull();
         section = section.nextSiblingElement()) {
        if (!hasTag(section, sectionTag))
            continue;
        for (QDomElement item = section.firstChildElement(); !item.isNull();
             item = item.nextSiblingElement()) {
            bool isNumber = false;
            const int id = item.attribute("value").toInt(&isNumber);
            const auto key = static_cast<std::uint32_t>(isNumber ? id : -1);
            for (QDomElement value = item.firstChildElement(); !value.isNull();
                 value = value.nextSiblingElement()) {
                bool valid = false;
                const int number = value.text().toInt(&valid);
                if (hasTag(value, valueTag) && valid)
                    pairs.insert(key, number);
            }
        }
    }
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
    QDomDocument parsed;
    if (document.isEmpty() || !parsed.setContent(document))
        return;
    const Table lengths = readPairs(parsed, "field_data", "max_length");
    if (!lengths.isEmpty())
        m_fieldLengths.insert(imei, lengths);
    const Table intervals = readPairs(parsed, "recurrency_info", "interval_max_value");
    if (!intervals.isEmpty())
        m_intervals.insert(imei, intervals);
}

int PhoneLimits::fieldMaxLength(const QString& imei, std::uint32_t fieldId) const
{
    return m_fieldLengths.value(imei).value(fieldId, kDefaultFieldLength);
}

int PhoneLimits::recurrenceMaxInterval(const QString& imei, std::uint32_t recurrenceType) const
{
    const Table phone = m_intervals.value(imei);
    if (phone.contains(recurrenceType))
        return phone.value(recurrenceType);
    for (const DefaultInterval& fallback : kDefaultIntervals) {
        if (fallback.type == recurrenceType)
            return fallback.maximum;
    }
    return 0;
}

} // namespace almery
