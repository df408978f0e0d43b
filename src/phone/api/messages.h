#pragma once

// Text and multimedia messages, which share their folders.

#include "phone/api/items.h"

namespace phone {

inline constexpr std::uint32_t kFolderInbox = 1;
/// A message committed to it is sent, to its first address.
inline constexpr std::uint32_t kFolderOutbox = 2;
inline constexpr std::uint32_t kFolderSent = 3;
inline constexpr std::uint32_t kFolderArchive = 4;
inline constexpr std::uint32_t kFolderDrafts = 5;
inline constexpr std::uint32_t kFolderTemplates = 6;
/// The folder that holds the user's own, and its name.
inline constexpr std::uint32_t kFolderUserRoot = 16;
inline constexpr char16_t kUserRootName[] = u"stockuserfolders";

// A message's status.
inline constexpr std::uint32_t kMessageSending = 2;
inline constexpr std::uint32_t kMessageUnread = 4;
inline constexpr std::uint32_t kMessageRead = 5;
inline constexpr std::uint32_t kMessageDraft = 6;

// A message's type: its address is the sender; its addresses are the recipients.
inline constexpr std::uint32_t kMessageReceived = 1;
inline constexpr std::uint32_t kMessageOutgoing = 3;

// The low byte of the information word: how the phone encodes the message, and what it holds.
inline constexpr std::uint32_t kEncodingMask = 3;
inline constexpr std::uint32_t kEncodingUnicode = 1;
inline constexpr std::uint32_t kEncodingSevenBit = 2;
inline constexpr std::uint32_t kContentText = 0x10;
inline constexpr std::uint32_t kContentMultimedia = 0x40;

constexpr std::uint32_t messageInfo(std::uint32_t format, std::uint32_t status, std::uint32_t type)
{
    return (format & 0xFF) | (status & 0xF) << 8 | (type & 0xF) << 12;
}

constexpr std::uint32_t messageFormatOf(std::uint32_t info)
{
    return info & 0xFF;
}

constexpr std::uint32_t messageStatusOf(std::uint32_t info)
{
    return info >> 8 & 0xF;
}

constexpr std::uint32_t messageTypeOf(std::uint32_t info)
{
    return info >> 12 & 0xF;
}

/// MessageAddressRecord::info of a phone number.
inline constexpr std::uint32_t kAddressNumber = 2;

struct MessageAddressRecord
{
    std::uint32_t size = sizeof(MessageAddressRecord);
    std::uint32_t info = kAddressNumber;
    const char16_t* address = nullptr;
};

struct CA_DATA_MSG
{
    std::uint32_t size = sizeof(CA_DATA_MSG);
    std::uint32_t info = 0;             ///< See messageInfo().
    std::uint32_t dataLength = 0;       ///< In bytes.
    const std::uint8_t* data = nullptr; ///< The text, UTF-16LE.
    std::uint8_t addressCount = 0;
    MessageAddressRecord* addresses = nullptr;
    CA_DATE_RECORD date; ///< UTC.
    std::uint64_t reserved = 0;
};

struct CA_MMS_DATA
{
    std::uint32_t size = sizeof(CA_MMS_DATA);
    std::uint32_t info = 0; ///< See messageInfo().
    std::uint8_t addressCount = 0;
    MessageAddressRecord* addresses = nullptr;
    CA_DATE_RECORD date; ///< UTC.
    std::uint32_t dataLength = 0;
    const std::uint8_t* data = nullptr; ///< The encoded message.
};

} // namespace phone
