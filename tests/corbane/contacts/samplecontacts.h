#pragma once

#include "corbane/contacts/contactmanager.h"
#include "phone/api/contacts.h"

#include <string>
#include <vector>

struct Field
{
    std::uint32_t subType;
    std::u16string text;
};

/// Fills the contact from a record with these text fields.
void fillContact(CContact& contact, std::vector<Field> fields,
                 const std::vector<std::uint8_t>& uid);

/// A manager that is handed its contacts as a load would, without a phone.
class SampleContacts : public CContactManager
{
public:
    CContact* addContact(std::vector<Field> fields);
    /// The members are named by the order in which they were added.
    void addGroup(const char16_t* name, const std::vector<std::uint8_t>& positions);
};
