#pragma once

// The records that contacts, calendar entries and messages share.

#include "phone/api/common.h"

namespace phone {

/// Names one item. The phone finds an item by its uid alone.
struct CA_ITEM_ID
{
    std::uint32_t size = sizeof(CA_ITEM_ID);
    std::uint32_t folderId = 0;
    std::uint32_t temporaryId = 0; ///< For a calendar entry: its stable number, never 0.
    std::uint32_t uidLength = 0;
    const std::uint8_t* uid = nullptr; ///< Null for an item that is to be added.
    /// In a list of messages, the message's status; in the results of a commit, the bits of a Code.
    std::uint32_t status = 0;
};

struct ItemIdList
{
    std::uint32_t size = sizeof(ItemIdList);
    std::uint32_t count = 0;
    CA_ITEM_ID* ids = nullptr;
};

/// Empty when its year, month or day is 0.
struct CA_DATE_RECORD
{
    std::uint32_t size = sizeof(CA_DATE_RECORD);
    std::uint16_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t padding = 0;
    std::uint32_t reserved1 = 0; ///< The phone's own; carried unchanged.
    std::uint32_t reserved2 = 0;

    constexpr bool isEmpty() const { return year == 0 || month == 0 || day == 0; }
    bool operator==(const CA_DATE_RECORD&) const = default;
};
static_assert(sizeof(CA_DATE_RECORD) == 20);

struct PictureRecord
{
    std::uint32_t size = sizeof(PictureRecord);
    char16_t* format = nullptr; ///< May be null.
    std::uint32_t dataLength = 0;
    std::uint8_t* data = nullptr; ///< An encoded image.
};

struct PostalAddressRecord
{
    std::uint32_t size = sizeof(PostalAddressRecord);
    char16_t* poBox = nullptr;
    char16_t* street = nullptr;
    char16_t* postalCode = nullptr;
    char16_t* city = nullptr;
    char16_t* state = nullptr;
    char16_t* country = nullptr;
    char16_t* extension = nullptr;
};

/// An instant-messaging identity.
struct ImppRecord
{
    std::uint32_t size = sizeof(ImppRecord);
    std::uint32_t first = 0; ///< The phone's own; carried unchanged.
    std::uint32_t second = 0;
    char16_t* address = nullptr; ///< May be null.
};

// CA_FIELD_RECORD::category.
inline constexpr std::uint32_t kCategoryAny = 0; ///< Only in a search.
inline constexpr std::uint32_t kCategoryPersonal = 1;
inline constexpr std::uint32_t kCategoryNumber = 2;
inline constexpr std::uint32_t kCategoryAddress = 3;
inline constexpr std::uint32_t kCategoryGeneral = 4;
inline constexpr std::uint32_t kCategoryCalendar = 16;

/// Which member of a FieldValue is in use: see contactValueKind() and calendarValueKind().
enum class ValueKind { Text, Date, Picture, PostalAddress, Impp, Number, None };

union FieldValue {
    char16_t* text = nullptr;
    CA_DATE_RECORD* date;
    PictureRecord* picture;
    PostalAddressRecord* postalAddress;
    ImppRecord* impp;
    std::uintptr_t number; ///< 32 bits of it count.
};

/// One field of a contact or of a calendar entry.
struct CA_FIELD_RECORD
{
    std::uint32_t size = sizeof(CA_FIELD_RECORD);
    std::uint32_t source = 0; ///< The phone's own; carried unchanged.
    std::uint32_t category = 0;
    std::uint32_t subType = 0;
    FieldValue value{};
};

/// The counts of fields, addresses and exception dates are one byte wide.
inline constexpr std::size_t kMaxFieldCount = 255;

} // namespace phone
