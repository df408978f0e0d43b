#pragma once

// Which vCard property stands for which field of a contact.

#include "phone/api/contacts.h"

namespace virtualphone::versit {

struct CardProperty
{
    std::uint32_t subType;
    const char* name;
    const char* types = ""; ///< Separated by commas.
};

/// A property is read as the row that has the most of its types, and no others; of equals, as the
/// first.
inline constexpr CardProperty kCardProperties[] = {
    {phone::field::kNickname, "NICKNAME"},
    {phone::field::kNickname, "X-NICKNAME"},
    // The second name of the maker's phones, under which a PC sends a nickname to a phone that
    // names no properties of its own.
    {phone::field::kNickname, "X-VALTSECONDNAME"},
    {phone::field::kJobTitle, "TITLE"},
    {phone::field::kBirthday, "BDAY"},
    {phone::field::kAnniversary, "X-ANNIVERSARY"},
    {phone::field::kAnniversary, "ANNIVERSARY"},
    {phone::field::kThumbnail, "PHOTO"},
    {phone::field::kFirstNamePronunciation, "X-PHONETIC-FIRST-NAME"},
    {phone::field::kLastNamePronunciation, "X-PHONETIC-LAST-NAME"},
    {phone::field::kCompanyPronunciation, "X-PHONETIC-ORG"},
    {phone::field::kSpouse, "X-SPOUSE"},
    {phone::field::kChildren, "X-CHILDREN"},
    {phone::field::kAssistant, "X-ASSISTANT"},

    {phone::field::kGeneralPhone, "TEL"},
    {phone::field::kGeneralMobile, "TEL", "CELL"},
    {phone::field::kHomeMobile, "TEL", "CELL,HOME"},
    {phone::field::kBusinessMobile, "TEL", "CELL,WORK"},
    {phone::field::kGeneralFax, "TEL", "FAX"},
    {phone::field::kHomeFax, "TEL", "FAX,HOME"},
    {phone::field::kBusinessFax, "TEL", "FAX,WORK"},
    {phone::field::kGeneralVideoCall, "TEL", "VIDEO"},
    {phone::field::kHomeVideoCall, "TEL", "VIDEO,HOME"},
    {phone::field::kBusinessVideoCall, "TEL", "VIDEO,WORK"},
    {phone::field::kPager, "TEL", "PAGER"},
    {phone::field::kCarPhone, "TEL", "CAR"},
    {phone::field::kDataPhone, "TEL", "MODEM"},
    {phone::field::kAssistantPhone, "TEL", "X-ASSISTANT"},
    {phone::field::kHomePhone, "TEL", "HOME"},
    {phone::field::kBusinessPhone, "TEL", "WORK"},
    {phone::field::kPreferredPhone, "TEL", "PREF"},
    {phone::field::kGeneralVoipAddress, "X-VOIP"},
    {phone::field::kHomeVoipAddress, "X-VOIP", "HOME"},
    {phone::field::kBusinessVoipAddress, "X-VOIP", "WORK"},

    {phone::field::kGeneralAddress, "ADR"},
    {phone::field::kHomeAddress, "ADR", "HOME"},
    {phone::field::kBusinessAddress, "ADR", "WORK"},
    {phone::field::kGeneralEmail, "EMAIL"},
    {phone::field::kHomeEmail, "EMAIL", "HOME"},
    {phone::field::kBusinessEmail, "EMAIL", "WORK"},
    {phone::field::kGeneralWebAddress, "URL"},
    {phone::field::kHomeWebAddress, "URL", "HOME"},
    {phone::field::kBusinessWebAddress, "URL", "WORK"},
    {phone::field::kSipAddress, "X-SIP"},
    {phone::field::kPushToTalk, "X-SIP", "POC"},
    {phone::field::kShareView, "X-SIP", "SWIS"},

    {phone::field::kNotes, "NOTE"},
    {phone::field::kDtmf, "X-DTMF"},
    {phone::field::kUid, "UID"},
    {phone::field::kUserId, "X-WV-ID"},
    {phone::field::kInstantMessaging, "IMPP"},
};

/// Kinds that the phone declares though it keeps no such kind, since they say nothing that it
/// loses: a number is for the voice and an e-mail address one of the internet unless they say
/// otherwise, and a picture is kept whatever format its kind names. Any other kind that the rows
/// do not name, such as a preferred e-mail address or one for parcels, the phone leaves out of a
/// value that it keeps as the row without it, and does not declare.
inline constexpr CardProperty kKindsReadWithout[] = {
    {phone::field::kAny, "TEL", "VOICE"},
    {phone::field::kAny, "EMAIL", "INTERNET"},
    {phone::field::kAny, "PHOTO", "JPEG,PNG,GIF,BMP"},
};

/// The values of VALUE under which the phone reads a property that it reads under some only, each
/// list separated by commas: a picture is kept as its bytes, written in the card, and not as the
/// address of a file (`VALUE=URI`, 2.1's `VALUE=URL`) or of a part of a message (`CONTENT-ID`).
struct ValueKinds
{
    const char* name;
    const char* kinds;
};
inline constexpr ValueKinds kReadValueKinds[] = {{"PHOTO", "INLINE,BINARY"}};

/// The properties that have readers and writers of their own: the name of its parts, the name
/// as the card shows it, and the organisation of its parts.
inline constexpr char kNameProperty[] = "N";
inline constexpr char kFormattedNameProperty[] = "FN";
inline constexpr char kOrganisationProperty[] = "ORG";
inline constexpr const char* kOwnReadProperties[] = {kNameProperty, kFormattedNameProperty,
                                                     kOrganisationProperty};

/// The components of N and of ORG.
inline constexpr std::uint32_t kNameComponents[] = {
    phone::field::kLastName, phone::field::kFirstName, phone::field::kMiddleName,
    phone::field::kTitle, phone::field::kSuffix};
inline constexpr std::uint32_t kOrganisationComponents[] = {phone::field::kCompany,
                                                            phone::field::kDepartment};

/// Carries a field that has no property of its own, with its numbers as parameters.
inline constexpr char kOtherField[] = "X-KAVREL-FIELD";
inline constexpr char kCategoryParameter[] = "X-CATEGORY";
inline constexpr char kSubTypeParameter[] = "X-SUBTYPE";

/// The two numbers of an instant-messaging identity.
inline constexpr char kFirstParameter[] = "X-FIRST";
inline constexpr char kSecondParameter[] = "X-SECOND";

} // namespace virtualphone::versit
