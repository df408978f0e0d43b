/*
 * Reads the contacts of the connected phones into plain PickerContact values. readPickerContacts
 * opens the devices one after the other, turns each record into a value through toPickerContact
 * and gathers the results in one vector, in device order. Failures are not reported to the caller;
 * they only make the list shorter.
 */
#include "ostrel/recipients/pickercontacts.h"

#include "ostrel/recipients/searchenginecontrol.h"

#include "phone/api/contacts.h"
#include "phone/api/devices.h"
#include "phone/contentconnection.h"
#include "phone/devicemanager.h"

#include <span>

namespace ostrel {

namespace {

// Both ends count, so the e-mail sub-types must form one unbroken range.
bool isEmail(std::uint32_t subType)
{
    return subType >= phone::field::kGeneralEmail && subType <= phone::field::kBusinessEmail;
}

QString fieldText(const phone::CA_FIELD_RECORD& field)
{
    return field.value.text ? QString::fromUtf16(field.value.text) : QString();
}

PickerContact toPickerContact(const phone::CA_DATA_CONTACT& record)
{
    PickerContact contact{FormatContactName(record, 1), FormatContactName(record, 0), {}, {}};
    // A null array gives an empty span whatever its count says, so the loop never reads through a
    // null pointer; the addresses below follow the same rule.
    for (const phone::CA_FIELD_RECORD& number :
         std::span(record.numberFields, record.numberFields ? record.numberCount : 0u))
        contact.numbers.emplace_back(number.subType, fieldText(number));
    for (const phone::CA_FIELD_RECORD& address :
         std::span(record.addressFields, record.addressFields ? record.addressCount : 0u))
        if (isEmail(address.subType))
            contact.emails.emplace_back(address.subType, fieldText(address));
    return contact;
}

} // namespace

std::vector<PickerContact> readPickerContacts()
{
    std::vector<PickerContact> contacts;
    const phone::Result<std::vector<phone::Device>> devices = phone::connectedDevices();
    if (!devices)
        return contacts;
    for (const phone::Device& device : *devices) {
        // The serial is what the connection is opened by.
        if (device.serial.isEmpty())
            continue;
        const auto connection =
            phone::ContentConnection::open(device.serial, phone::Target::Contacts);
        if (!connection)
            continue;
        connection->readAll<phone::CA_DATA_CONTACT>(
            [&](const auto& item) { contacts.push_back(toPickerContact(item.record)); },
            {.skipUnreadable = true});
    }
    return contacts;
}

} // namespace ostrel
