#pragma once

#include <QByteArrayList>

namespace support {

/// The items of a file of cards or calendars, such as the phone's export of a store, each up to
/// and with its line `end` ("END:VCARD", "END:VCALENDAR").
QByteArrayList itemsOf(const QByteArray& file, const QByteArray& end);

} // namespace support
