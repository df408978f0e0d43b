#include "phone/capability.h"

#include <QDomDocument>

namespace phone {
namespace {

bool hasTag(const QDomElement& element, QStringView tag)
{
    return element.tagName().trimmed().compare(tag, Qt::CaseInsensitive) == 0;
}

std::uint32_t itemId(const QDomElement& item)
{
    bool isNumber = false;
    const int id = item.attribute(QStringLiteral("value"), QStringLiteral("-1")).toInt(&isNumber);
    return static_cast<std::uint32_t>(isNumber ? id : -1);
}

/// The value of one item by `pick`; false when it has none.
bool pickValue(const QDomElement& item, QStringView valueTag, CapabilityPick pick, int& value)
{
    bool found = false;
    for (QDomElement element = item.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (!hasTag(element, valueTag))
            continue;
        bool isNumber = false;
        const int number = element.text().toInt(&isNumber);
        if (pick == CapabilityPick::FirstElement) {
            value = number;
            return isNumber;
        }
        if (isNumber) {
            value = number;
            found = true;
        }
    }
    return found;
}

} // namespace

std::vector<CapabilityValue> capabilityValues(const QString& document, QStringView section,
                                              QStringView valueTag, CapabilityPick pick)
{
    std::vector<CapabilityValue> values;
    QDomDocument parsed;
    if (document.isEmpty() || !parsed.setContent(document))
        return values;
    for (QDomElement part = parsed.documentElement().firstChildElement(); !part.isNull();
         part = part.nextSiblingElement()) {
        if (!hasTag(part, section))
            continue;
        for (QDomElement item = part.firstChildElement(); !item.isNull();
             item = item.nextSiblingElement()) {
            int value = 0;
            if (pickValue(item, valueTag, pick, value))
                values.push_back({itemId(item), value});
        }
    }
    return values;
}

std::vector<CapabilityValue> fieldLengths(const QString& document, CapabilityPick pick)
{
    return capabilityValues(document, u"field_data", u"max_length", pick);
}

} // namespace phone
