#pragma once

// Contacts and their groups.

#include "phone/api/items.h"

#include <array>

namespace phone {

/// The sub-types of a contact's fields. Those not named here are texts, and survive on the phone.
namespace field {

inline constexpr std::uint32_t kAny = 0; ///< Only in a search, where kName means any name.

// Personal fields.
inline constexpr std::uint32_t kName = 1;
inline constexpr std::uint32_t kFirstName = 2;
inline constexpr std::uint32_t kMiddleName = 3;
inline constexpr std::uint32_t kLastName = 4;
inline constexpr std::uint32_t kTitle = 5;
inline constexpr std::uint32_t kSuffix = 6;
inline constexpr std::uint32_t kCompany = 7;
inline constexpr std::uint32_t kJobTitle = 8;
inline constexpr std::uint32_t kBirthday = 9;
inline constexpr std::uint32_t kThumbnail = 10;
inline constexpr std::uint32_t kNickname = 11;
inline constexpr std::uint32_t kFormattedName = 12;
inline constexpr std::uint32_t kFirstNamePronunciation = 13;
inline constexpr std::uint32_t kLastNamePronunciation = 14;
inline constexpr std::uint32_t kCompanyPronunciation = 15;
inline constexpr std::uint32_t kSpouse = 16;
inline constexpr std::uint32_t kChildren = 17;
inline constexpr std::uint32_t kAssistant = 18;
inline constexpr std::uint32_t kAnniversary = 19;
inline constexpr std::uint32_t kDepartment = 20;

// Numbers.
inline constexpr std::uint32_t kGeneralPhone = 32;
inline constexpr std::uint32_t kHomePhone = 33;
inline constexpr std::uint32_t kBusinessPhone = 34;
inline constexpr std::uint32_t kPreferredPhone = 35;
inline constexpr std::uint32_t kCarPhone = 36;
inline constexpr std::uint32_t kDataPhone = 37;
inline constexpr std::uint32_t kPager = 48;
inline constexpr std::uint32_t kGeneralMobile = 64;
inline constexpr std::uint32_t kHomeMobile = 65;
inline constexpr std::uint32_t kBusinessMobile = 66;
inline constexpr std::uint32_t kGeneralFax = 80;
inline constexpr std::uint32_t kHomeFax = 81;
inline constexpr std::uint32_t kBusinessFax = 82;
inline constexpr std::uint32_t kGeneralVideoCall = 96;
inline constexpr std::uint32_t kHomeVideoCall = 97;
inline constexpr std::uint32_t kBusinessVideoCall = 98;
inline constexpr std::uint32_t kGeneralVoipAddress = 112;
inline constexpr std::uint32_t kHomeVoipAddress = 113;
inline constexpr std::uint32_t kBusinessVoipAddress = 114;
inline constexpr std::uint32_t kAssistantPhone = 115;
/// Repeats the number that the phone dials first.
inline constexpr std::uint32_t kDefaultNumber = 255;

// Addresses.
inline constexpr std::uint32_t kGeneralAddress = 256;
inline constexpr std::uint32_t kBusinessAddress = 257;
inline constexpr std::uint32_t kHomeAddress = 258;
inline constexpr std::uint32_t kGeneralEmail = 259;
inline constexpr std::uint32_t kHomeEmail = 260;
inline constexpr std::uint32_t kBusinessEmail = 261;
inline constexpr std::uint32_t kGeneralWebAddress = 272;
inline constexpr std::uint32_t kHomeWebAddress = 273;
inline constexpr std::uint32_t kBusinessWebAddress = 274;
inline constexpr std::uint32_t kPushToTalk = 288;
inline constexpr std::uint32_t kSipAddress = 289;
inline constexpr std::uint32_t kShareView = 304;

// General fields.
inline constexpr std::uint32_t kNotes = 512;
inline constexpr std::uint32_t kDtmf = 513;
inline constexpr std::uint32_t kUid = 514;
inline constexpr std::uint32_t kUserId = 515;
inline constexpr std::uint32_t kFirstRawValue = 516;
inline constexpr std::uint32_t kMarker = 517;
inline constexpr std::uint32_t kInstantMessaging = 518;
inline constexpr std::uint32_t kSecondRawValue = 519;

} // namespace field

/// The kind of a contact field's value follows from its sub-type alone.
constexpr ValueKind contactValueKind(std::uint32_t subType)
{
    switch (subType) {
    case field::kBirthday:
    case field::kAnniversary:
        return ValueKind::Date;
    case field::kThumbnail:
        return ValueKind::Picture;
    case field::kGeneralAddress:
    case field::kBusinessAddress:
    case field::kHomeAddress:
        return ValueKind::PostalAddress;
    case field::kFirstRawValue:
    case field::kSecondRawValue:
        return ValueKind::Number;
    case field::kMarker:
        return ValueKind::None; // The text member may still point to an empty text.
    case field::kInstantMessaging:
        return ValueKind::Impp;
    default:
        return ValueKind::Text;
    }
}

/// A contact; also the filter of a search, which holds exactly one field.
struct CA_DATA_CONTACT
{
    std::uint32_t size = sizeof(CA_DATA_CONTACT);
    std::uint8_t personalCount = 0;
    CA_FIELD_RECORD* personalFields = nullptr;
    std::uint8_t numberCount = 0;
    CA_FIELD_RECORD* numberFields = nullptr;
    std::uint8_t addressCount = 0;
    CA_FIELD_RECORD* addressFields = nullptr;
    std::uint8_t generalCount = 0;
    CA_FIELD_RECORD* generalFields = nullptr;
};

struct GroupMemberRecord
{
    std::uint32_t size = sizeof(GroupMemberRecord);
    std::uint32_t reserved = 0;
    std::uint32_t uidLength = 0;
    const std::uint8_t* uid = nullptr;    ///< The contact's. A member without one is skipped.
    std::array<std::uint8_t, 16> extra{}; ///< The phone's own; carried unchanged.
};

struct CA_DATA_CONTACT_GROUP
{
    std::uint32_t size = sizeof(CA_DATA_CONTACT_GROUP);
    const char16_t* name = nullptr;
    std::uint32_t memberCount = 0;
    GroupMemberRecord* members = nullptr;
};

} // namespace phone
