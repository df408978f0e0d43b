#include "virtualphone/abapi/direct/directcontact.h"

#include "phone/api/contacts.h"

namespace virtualphone {
namespace {

using namespace phone;
namespace df = phone::directfield;

struct TypeOfField
{
    std::uint32_t subType;
    std::int32_t type;
};

/// The first row of a type is the sub-type that a new field of that type is stored as.
constexpr TypeOfField kTypes[] = {
    {field::kGeneralPhone, df::kGeneralNumber},
    {field::kPreferredPhone, df::kGeneralNumber},
    {field::kHomePhone, df::kHomeNumber},
    {field::kBusinessPhone, df::kWorkNumber},
    {field::kCarPhone, df::kCarNumber},
    {field::kGeneralMobile, df::kMobileNumber},
    {field::kBusinessMobile, df::kMobileNumber},
    {field::kHomeMobile, df::kHomeMobileNumber},
    {field::kGeneralFax, df::kFaxNumber},
    {field::kHomeFax, df::kFaxNumber},
    {field::kBusinessFax, df::kFaxNumber},
    {field::kGeneralEmail, df::kEmail},
    {field::kHomeEmail, df::kEmail},
    {field::kBusinessEmail, df::kEmail},
    {field::kGeneralWebAddress, df::kWebAddress},
    {field::kHomeWebAddress, df::kWebAddress},
    {field::kBusinessWebAddress, df::kWebAddress},
    {field::kGeneralAddress, df::kAddress},
    {field::kHomeAddress, df::kAddress},
    {field::kBusinessAddress, df::kAddress},
    {field::kNotes, df::kNote},
    {field::kLastNamePronunciation, df::kReadingName},
    {field::kFirstNamePronunciation, df::kReadingName},
};

constexpr std::uint32_t kNameParts[] = {field::kName, field::kFirstName, field::kMiddleName,
                                        field::kLastName};

bool isNamePart(std::uint32_t subType)
{
    return std::ranges::count(kNameParts, subType) > 0;
}

std::optional<std::int32_t> typeOf(std::uint32_t subType)
{
    for (const TypeOfField& row : kTypes) {
        if (row.subType == subType)
            return row.type;
    }
    return std::nullopt;
}

std::uint32_t newSubTypeOf(std::int32_t type)
{
    if (type == df::kOtherNumber)
        return field::kGeneralPhone;
    for (const TypeOfField& row : kTypes) {
        if (row.type == type)
            return row.subType;
    }
    return 0;
}

bool isKnownType(std::int32_t type)
{
    return type == df::kName || type == df::kOtherNumber || newSubTypeOf(type) != 0;
}

/// The parts of an address in the order in which its one line shows them.
constexpr QString PostalAddress::*kAddressLine[] = {
    &PostalAddress::poBox, &PostalAddress::extension,  &PostalAddress::street, &PostalAddress::city,
    &PostalAddress::state, &PostalAddress::postalCode, &PostalAddress::country};

/// An address as the phone's one line of it shows it: every part that it has, a comma and a
/// blank between each two.
QString addressLine(const PostalAddress& address)
{
    QStringList parts;
    for (QString PostalAddress::*part : kAddressLine) {
        if (const QString text = (address.*part).trimmed(); !text.isEmpty())
            parts.append(text);
    }
    return parts.join(u", "_qs);
}

QString shownText(const Field& field)
{
    if (const auto* address = std::get_if<PostalAddress>(&field.value))
        return addressLine(*address);
    return field.text();
}

/// The one name that the phone shows, made of the parts that the contact has.
QString nameOf(const Fields& parts)
{
    if (const QString whole = textOf(parts, field::kName); !whole.isEmpty())
        return whole;
    QStringList names;
    for (const std::uint32_t part : {field::kFirstName, field::kMiddleName, field::kLastName}) {
        if (const QString name = textOf(parts, part); !name.isEmpty())
            names.append(name);
    }
    return names.join(u' ');
}

int sizeFor(std::int32_t type, const DirectContact::Sizes& sizes)
{
    switch (type) {
    case df::kName:
    case df::kReadingName:
        return sizes.name;
    case df::kGeneralNumber:
    case df::kOtherNumber:
    case df::kHomeNumber:
    case df::kMobileNumber:
    case df::kFaxNumber:
    case df::kWorkNumber:
    case df::kCarNumber:
    case df::kHomeMobileNumber:
        return sizes.number;
    default:
        return sizes.text;
    }
}

Field withText(Field field, const QString& text)
{
    // The line that the phone's user or the PC gave is the whole address now.
    if (auto* address = std::get_if<PostalAddress>(&field.value))
        *address = PostalAddress{.street = text};
    else
        field.value = text;
    return field;
}

Field newField(std::int32_t type, const QString& text)
{
    const std::uint32_t subType = type == df::kName ? field::kName : newSubTypeOf(type);
    Contact made;
    if (contactValueKind(subType) == ValueKind::PostalAddress)
        made.add(subType, PostalAddress{.street = text});
    else
        made.add(subType, text);
    return made.fields.front();
}

} // namespace

DirectContact::DirectContact(const Contact& stored)
    : m_memorySet(true)
    , m_kindSet(true)
{
    Fields nameParts;
    std::optional<std::size_t> namePosition;
    for (const Field& field : stored.fields) {
        if (isNamePart(field.subType)) {
            nameParts.push_back(field);
            if (!namePosition)
                namePosition = m_shown.size();
        } else if (const auto type = typeOf(field.subType)) {
            m_shown.push_back({*type, shownText(field), {field}});
        } else {
            m_hidden.push_back(field);
        }
    }
    if (namePosition)
        m_shown.insert(m_shown.begin() + std::ptrdiff_t(*namePosition),
                       {df::kName, nameOf(nameParts), nameParts});
}

Contact DirectContact::toStored(const Sizes& sizes) const
{
    Contact stored;
    for (const Shown& shown : m_shown) {
        // A field that holds what it was made from stays as it is, however long: the phone cuts
        // only what it is given.
        const bool isUnchanged =
            !shown.origin.empty()
            && (shown.type == df::kName ? nameOf(shown.origin) : shownText(shown.origin.front()))
                   == shown.value;
        const QString text = shown.value.left(std::max(0, sizeFor(shown.type, sizes)));
        if (isUnchanged)
            stored.fields.insert(stored.fields.end(), shown.origin.begin(), shown.origin.end());
        else if (shown.type != df::kName && !shown.origin.empty())
            stored.fields.push_back(withText(shown.origin.front(), text));
        else
            stored.fields.push_back(newField(shown.type, text));
    }
    stored.fields.insert(stored.fields.end(), m_hidden.begin(), m_hidden.end());
    return stored;
}

Code DirectContact::setMemory(std::int32_t memory)
{
    if (memory != kContactMemory)
        return ESARV_INVALID_PARAMETER;
    m_memorySet = true;
    return SARV_OK;
}

Code DirectContact::setEntryKind(std::int32_t kind)
{
    if (kind != kContactEntryKind)
        return ESARV_INVALID_PARAMETER;
    m_kindSet = true;
    return SARV_OK;
}

DirectContact::Shown* DirectContact::at(std::int32_t index)
{
    return index >= 1 && std::size_t(index) <= m_shown.size() ? &m_shown[std::size_t(index - 1)]
                                                              : nullptr;
}

std::int32_t DirectContact::fieldCount()
{
    return std::int32_t(m_shown.size());
}

Code DirectContact::fieldType(std::int32_t index, std::int32_t& type)
{
    const Shown* shown = at(index);
    if (!shown)
        return ESARV_INVALID_PARAMETER;
    type = shown->type == df::kOtherNumber ? df::kGeneralNumber : shown->type;
    return SARV_OK;
}

Code DirectContact::fieldValue(std::int32_t index, QString& value)
{
    const Shown* shown = at(index);
    if (!shown)
        return ESARV_INVALID_PARAMETER;
    value = shown->value;
    return SARV_OK;
}

Code DirectContact::setFieldValue(std::int32_t index, const QString& value)
{
    Shown* shown = at(index);
    if (!shown)
        return ESARV_INVALID_PARAMETER;
    shown->value = value;
    return SARV_OK;
}

Code DirectContact::addField(std::int32_t type, const QString& value)
{
    if (!isKnownType(type))
        return ESARV_INVALID_PARAMETER;
    m_shown.push_back({type, value, {}});
    return SARV_OK;
}

Code DirectContact::deleteField(std::int32_t index)
{
    if (!at(index))
        return ESARV_INVALID_PARAMETER;
    m_shown.erase(m_shown.begin() + (index - 1));
    return SARV_OK;
}

} // namespace virtualphone
