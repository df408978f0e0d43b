#pragma once

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace ostrel {

/// One listed entry of a contact: its sub-type and its value as stored.
using PickerEntry = std::pair<std::uint32_t, QString>;

/// A phone's contact as the recipient picker shows it, read off the GUI thread into plain
/// values: its name in both orders, its phone numbers and its e-mail addresses in their order.
struct PickerContact
{
    QString firstOrder;
    QString lastOrder;
    std::vector<PickerEntry> numbers;
    std::vector<PickerEntry> emails;
};

/// Every connected phone's contacts, one phone after the other, each on a connection of its own.
/// A phone whose contacts cannot be opened, and an item that cannot be read, are skipped.
std::vector<PickerContact> readPickerContacts();

} // namespace ostrel
