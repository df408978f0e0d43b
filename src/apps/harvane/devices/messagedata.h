#pragma once

#include "harvane/devices/phonetypes.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace phone {
struct CA_DATA_MSG;
}

namespace harvane {

/// One address of a message; for a received message the first is the sender.
struct QellMessageAddress
{
    DWORD size = 0;
    DWORD info = 0;
    /// After the sender was resolved: the contact's name and the number in angle brackets.
    QString text;
};

/// The date and time of a message as the phone gives them, taken as UTC.
struct QellMessageTime
{
    DWORD size = 0;
    std::uint16_t year = 0;
    BYTE month = 0;
    BYTE day = 0;
    BYTE hour = 0;
    BYTE minute = 0;
    BYTE second = 0;
    DWORD reserved1 = 0;
    DWORD reserved2 = 0;

    /// Year to second in one number, ordered as the times are.
    std::int64_t sortKey() const;
};

/// One text message of one phone. Lists travel as `QVector<QellMessageData*>*`; whoever receives
/// a list owns it and its records.
class QellMessageData
{
public:
    QellMessageData() = default;
    /// A copy of the layer's record, with the item's identifier and the phone's serial.
    QellMessageData(const phone::CA_DATA_MSG& record, const BYTE* uid, DWORD uidLength,
                    const QString& serial);

    /// The kind of message in bits 12-15 of the status word; 1 is a received one.
    DWORD kind() const { return statusWord >> 12 & 0xF; }
    /// The read state in bits 8-11; 5 is read.
    DWORD readState() const { return statusWord >> 8 & 0xF; }
    bool isReceived() const { return kind() == 1; }
    bool isRead() const { return readState() == 5; }
    /// The text of the message.
    QString text() const;
    /// Whether `uid` names this message.
    bool hasUid(const BYTE* uid, DWORD length) const;

    DWORD recordSize = 44;
    DWORD statusWord = 0;
    DWORD dataLength = 0;
    std::unique_ptr<BYTE[]> dataBytes;
    BYTE addressCount = 0;
    std::vector<QellMessageAddress> addressList;
    QellMessageTime messageTime;
    DWORD uidLength = 0;
    std::unique_ptr<BYTE[]> uidBytes;
    QString phoneSerial;
};

using QellMessageList = QVector<QellMessageData*>;

/// Frees a list and its records; null is allowed.
void deleteMessageList(QellMessageList* messages);

} // namespace harvane
