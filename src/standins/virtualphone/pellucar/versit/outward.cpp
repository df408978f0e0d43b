#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/versit.h"

#include "phone/api/contacts.h"

namespace virtualphone::versit {
namespace {

using namespace phone;

bool hasField(const Contact& contact, std::uint32_t subType)
{
    return std::ranges::find(contact.fields, subType, &Field::subType) != contact.fields.end();
}

bool hasNameParts(const Contact& contact)
{
    return std::ranges::any_of(std::initializer_list<std::uint32_t>{field::kFirstName,
                                                                    field::kMiddleName,
                                                                    field::kLastName},
                               [&](std::uint32_t part) { return hasField(contact, part); });
}

/// Gives every field of `from` the sub-type `to`.
void renameFields(Contact& contact, std::uint32_t from, std::uint32_t to)
{
    for (Field& field : contact.fields) {
        if (field.subType == from)
            field.subType = to;
    }
}

/// The contact in the fields that a card names by their own properties. A phone that shows one
/// name field keeps the whole name in it: it leaves as the family name, as the phone's own
/// synchronisation gives it to the PC. A formatted name of a contact without a name leaves as
/// its given name, which is how a reader takes the formatted name of a card without one.
Contact outwardContact(Contact contact)
{
    if (hasNameParts(contact))
        std::erase_if(contact.fields,
                      [](const Field& field) { return field.subType == field::kName; });
    else
        renameFields(contact, field::kName, field::kLastName);
    if (!hasNameParts(contact))
        renameFields(contact, field::kFormattedName, field::kFirstName);
    return contact;
}

} // namespace

QByteArray writeOutward(const Content& content, TimeForm form)
{
    if (const auto* contact = std::get_if<Contact>(&content))
        return writeCard(outwardContact(*contact), CardVersion::V21);
    return writeClassic(content, form);
}

} // namespace virtualphone::versit
