/*
 * Builds contacts and groups out of plain text fields and gives them to the contact manager
 * through its LoadContactsRequest_ calls: create an instance, fill it from a record, insert it. A
 * contact's uid is one byte, its position, and groups name their members by that byte.
 */
#include "corbane/contacts/samplecontacts.h"

#include <gtest/gtest.h>

void fillContact(CContact& contact, std::vector<Field> fields, const std::vector<std::uint8_t>& uid)
{
    using namespace phone::field;

    std::vector<phone::CA_FIELD_RECORD> personal;
    std::vector<phone::CA_FIELD_RECORD> numbers;
    std::vector<phone::CA_FIELD_RECORD> addresses;
    // The records keep pointers into the text of each field, so the loop takes references; a copy
    // would be gone before FromStruct reads it.
    for (Field& field : fields) {
        phone::CA_FIELD_RECORD record{.subType = field.subType, .value = {field.text.data()}};
        // The constants split the subtypes into ranges: below kGeneralPhone is personal, from
        // there up to kGeneralAddress a number, the rest an address.
        if (field.subType < kGeneralPhone) {
            record.category = phone::kCategoryPersonal;
            personal.push_back(record);
        } else if (field.subType < kGeneralAddress) {
            record.category = phone::kCategoryNumber;
            numbers.push_back(record);
        } else {
            record.category = phone::kCategoryAddress;
            addresses.push_back(record);
        }
    }
    const phone::CA_DATA_CONTACT data{.personalCount = std::uint8_t(personal.size()),
                                      .personalFields = personal.data(),
                                      .numberCount = std::uint8_t(numbers.size()),
                                      .numberFields = numbers.data(),
                                      .addressCount = std::uint8_t(addresses.size()),
                                      .addressFields = addresses.data()};
    EXPECT_TRUE(contact.FromStruct(&data, std::uint32_t(uid.size()), uid.data(), "card", 4));
}

CContact* SampleContacts::addContact(std::vector<Field> fields)
{
    CContact* contact = nullptr;
    LoadContactsRequest_CreateNewContactInstance(&contact);
    // The count is read before the insertion, so the first contact gets uid 0.
    fillContact(*contact, std::move(fields), {std::uint8_t(GetContactCount())});
    LoadContactsRequest_InsertContact(contact);
    return contact;
}

void SampleContacts::addGroup(const char16_t* name, const std::vector<std::uint8_t>& positions)
{
    std::vector<phone::GroupMemberRecord> members;
    // The member record stores the address of the position, hence the reference into the caller's
    // vector.
    for (const std::uint8_t& position : positions)
        members.push_back({.uidLength = 1, .uid = &position});
    const phone::CA_DATA_CONTACT_GROUP record{
        .name = name, .memberCount = std::uint32_t(members.size()), .members = members.data()};

    CContactGroup* group = nullptr;
    LoadContactsRequest_CreateNewContactGroupInstance(&group);
    group->FromStruct(&record);
    LoadContactsRequest_InsertContactGroup(group);
}
