#include "harvane/devices/messagedata.h"

#include "phone/api/messages.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace harvane {
namespace {

std::unique_ptr<BYTE[]> copyBytes(const BYTE* bytes, DWORD length)
{
    if (!bytes || length == 0)
        return nullptr;
    auto copy = std::make_unique<BYTE[]>(length);
    std::memcpy(copy.get(), bytes, length);
    return copy;
}

QellMessageTime timeOf(const phone::CA_DATE_RECORD& date)
{
    return {date.size,   date.year,   date.month,     date.day,      date.hour,
            date.minute, date.second, date.reserved1, date.reserved2};
}

} // namespace

std::int64_t QellMessageTime::sortKey() const
{
    std::int64_t key = year;
    for (const int part : {month, day, hour, minute, second})
        key = key * 100 + part;
    return key;
}

QellMessageData::QellMessageData(const phone::CA_DATA_MSG& record, const BYTE* uid, DWORD uidLength,
                                 const QString& serial)
    : recordSize(record.size)
    , statusWord(record.info)
    , dataLength(record.data ? record.dataLength : 0)
    , dataBytes(copyBytes(record.data, record.dataLength))
    , addressCount(record.addresses ? record.addressCount : 0)
    , messageTime(timeOf(record.date))
    , uidLength(uid ? uidLength : 0)
    , uidBytes(copyBytes(uid, uidLength))
    , phoneSerial(serial)
{
    for (const phone::MessageAddressRecord& address : std::span(record.addresses, addressCount)) {
        addressList.push_back({address.size, address.info,
                               address.address ? QString::fromUtf16(address.address) : QString()});
    }
}

QString QellMessageData::text() const
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(dataBytes.get()), dataLength / 2);
}

bool QellMessageData::hasUid(const BYTE* uid, DWORD length) const
{
    return uid && length == uidLength && std::equal(uid, uid + length, uidBytes.get());
}

void deleteMessageList(QellMessageList* messages)
{
    if (!messages)
        return;
    qDeleteAll(*messages);
    delete messages;
}

} // namespace harvane
