#include "phone/api/conversions.h"
#include "virtualphone/pellucar/versit/cardproperties.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/times.h"

#include <span>

namespace virtualphone::versit {
namespace {

using namespace phone;

/// A phone ends the lines of a field with CR.
QString fieldText(const QString& text)
{
    return withLineBreaks(text, u'\r');
}

std::uint32_t numberParameter(const Property& property, const char* name)
{
    return property.parameters.value(name).toUInt();
}

const CardProperty* rowFor(const Property& property)
{
    const CardProperty* best = nullptr;
    qsizetype bestTypeCount = -1;
    for (const CardProperty& row : kCardProperties) {
        if (property.name != row.name)
            continue;
        const QByteArrayList types =
            *row.types ? QByteArray(row.types).split(',') : QByteArrayList();
        const auto isGiven = [&](const QByteArray& type) { return property.types.contains(type); };
        if (types.size() > bestTypeCount && std::ranges::all_of(types, isGiven)) {
            best = &row;
            bestTypeCount = types.size();
        }
    }
    return best;
}

std::optional<Field::Value> readAddress(const Property& property)
{
    const QStringList parts = property.components();
    const auto part = [&](int index) { return fieldText(parts.value(index)); };
    const PostalAddress address{part(0), part(1), part(2), part(3), part(4), part(5), part(6)};
    if (address == PostalAddress())
        return std::nullopt;
    return address;
}

/// Nothing for a value that is empty or that a phone cannot keep, such as a picture's address.
std::optional<Field::Value> readValue(const Property& property, std::uint32_t subType)
{
    switch (contactValueKind(subType)) {
    case ValueKind::Text:
        if (const QString text = property.text(); !text.isEmpty())
            return fieldText(text);
        break;
    case ValueKind::Date:
        if (const QDateTime date = parseTime(property.text(), {}, Clock::utc()); date.isValid())
            return toDateRecord(date);
        break;
    case ValueKind::Picture:
        if (const QByteArray data = property.bytes(); property.isBase64() && !data.isEmpty())
            return Picture{{}, data};
        break;
    case ValueKind::PostalAddress:
        return readAddress(property);
    case ValueKind::Impp:
        return Impp{numberParameter(property, kFirstParameter),
                    numberParameter(property, kSecondParameter), property.text()};
    case ValueKind::Number:
        return property.text().toUInt();
    case ValueKind::None:
        return std::monostate();
    }
    return std::nullopt;
}

/// A `category` that is none leaves the field in that of its sub-type.
void addField(Contact& contact, const Property& property, std::uint32_t subType,
              std::uint32_t category = kCategoryAny)
{
    std::optional<Field::Value> value =
        subType != field::kAny ? readValue(property, subType) : std::nullopt;
    if (!value)
        return;
    contact.add(subType, std::move(*value));
    if (category >= kCategoryPersonal && category <= kCategoryGeneral)
        contact.fields.back().category = category;
}

void addComponents(Contact& contact, const Property& property,
                   std::span<const std::uint32_t> subTypes)
{
    const QStringList parts = property.components();
    for (std::size_t index = 0; index < subTypes.size(); ++index) {
        if (const QString part = parts.value(qsizetype(index)); !part.isEmpty())
            contact.add(subTypes[index], fieldText(part));
    }
}

/// Most cards only repeat in FN the name that the phone makes of the others; one that says
/// something else is kept.
void addFormattedName(Contact& contact, const QString& name)
{
    const QString formatted = name.simplified();
    if (formatted.isEmpty() || formatted == contact.displayName().simplified())
        return;
    const bool hasName = !textOf(contact.fields, field::kFirstName).isEmpty()
                         || !textOf(contact.fields, field::kLastName).isEmpty();
    contact.add(hasName ? field::kFormattedName : field::kFirstName, fieldText(name));
}

} // namespace

std::optional<Contact> readCard(const Component& card)
{
    Contact contact;
    QString formattedName;
    for (const Property& property : card.properties) {
        if (property.name == "N")
            addComponents(contact, property, kNameComponents);
        else if (property.name == "ORG")
            addComponents(contact, property, kOrganisationComponents);
        else if (property.name == "FN" && !property.parameters.contains(kSubTypeParameter))
            formattedName = property.text();
        else if (property.name == "FN" || property.name == kOtherField)
            addField(contact, property, numberParameter(property, kSubTypeParameter),
                     numberParameter(property, kCategoryParameter));
        else if (const CardProperty* row = rowFor(property))
            addField(contact, property, row->subType);
    }
    addFormattedName(contact, formattedName);
    if (contact.fields.empty())
        return std::nullopt;
    return contact;
}

} // namespace virtualphone::versit
