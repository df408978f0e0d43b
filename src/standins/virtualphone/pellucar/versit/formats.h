#pragma once

// The readers and writers of the three formats. A reader answers nothing for an object that makes
// no sense.

#include "virtualphone/content/items.h"
#include "virtualphone/pellucar/versit/document.h"

namespace virtualphone::versit {

std::optional<Contact> readCard(const Component& card);
QByteArray writeCard(const Contact& contact);

std::optional<CalendarEntry> readEvent(const Component& event);
QByteArray writeCalendar(const CalendarEntry& entry);

std::optional<Message> readMessage(const Component& envelope);
QByteArray writeMessage(const Message& message);

} // namespace virtualphone::versit
