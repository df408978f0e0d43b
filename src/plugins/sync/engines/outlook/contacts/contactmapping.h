#pragma once

// Outlook contacts ("IPM.Contact") as vCard 2.1 entries: names, organisation, the three
// addresses with the mailing address, telephone numbers, three e-mail slots, dates, the
// contact's own fields, the instant-messaging and free/busy addresses, the profession and the
// manager, the note and the picture, and the filing name of a written contact.

#include "sync/engines/outlook/properties/namedpropertytable.h"

#include <cstdint>
#include <vector>

namespace syncmodel {
class CEntry;
class CTimeZoneInfoHelper;
} // namespace syncmodel

namespace outlook {

/// The positions of the contact tag list: the entry id, 42 named and 55 fixed properties.
enum ContactProperty : int {
    kContactEntryId = 0,
    kFileUnder,
    kFileUnderId,
    kHasPicture,
    kHomeAddress,
    kWorkAddress,
    kOtherAddress,
    kYomiFirstName,
    kYomiLastName,
    kYomiCompanyName,
    kPostalAddressId,
    kWorkStreet,
    kWorkCity,
    kWorkState,
    kWorkPostalCode,
    kWorkCountry,
    kWorkPostOfficeBox,
    kUserField1,
    kUserField2,
    kUserField3,
    kUserField4,
    /// Three slots of five: display name, address type, address, original display name and
    /// original entry id.
    kEmail1DisplayName,
    kEmail3OriginalEntryId = kEmail1DisplayName + 14,
    kProviderArrayType,
    kProviderEmailList,
    kHtml,
    kKeywords,
    /// "HOME" or "WORK" when the other address keeps a second address of that kind.
    kOtherAddressKind,
    kInstantMessagingAddress,
    kFreeBusyLocation,
    kSurname,
    kGivenName,
    kMiddleName,
    kDisplayNamePrefix,
    kGeneration,
    kNickname,
    kCompanyName,
    kDepartmentName,
    kTitle,
    kPostalAddress,
    kPostOfficeBox,
    kStreetAddress,
    kLocality,
    kStateOrProvince,
    kPostalCode,
    kCountry,
    kHomePostOfficeBox,
    kHomeStreet,
    kHomeCity,
    kHomeState,
    kHomePostalCode,
    kHomeCountry,
    kOtherPostOfficeBox,
    kOtherStreet,
    kOtherCity,
    kOtherState,
    kOtherPostalCode,
    kOtherCountry,
    kOtherTelephone,
    kBusinessTelephone,
    kHomeTelephone,
    kMobileTelephone,
    kPrimaryFax,
    kBusinessFax,
    kHomeFax,
    kPager,
    kBusiness2Telephone,
    kHome2Telephone,
    kCarTelephone,
    kBusinessHomePage,
    kPersonalHomePage,
    kBirthday,
    kAssistant,
    kOfficeLocation,
    kSpouseName,
    kHasAttach,
    kContactBody,
    kContactSubject,
    kAssistantTelephone,
    kWeddingAnniversary,
    kChildrensNames,
    kContactSensitivity,
    kPrimaryTelephone,
    kProfession,
    kManagerName,
    kContactPropertyCount
};

/// The five properties of e-mail slot `slot` (1 to 3).
enum EmailSlotPart : int {
    kSlotDisplayName = 0,
    kSlotAddressType,
    kSlotAddress,
    kSlotOriginalDisplayName,
    kSlotOriginalEntryId,
};

constexpr ContactProperty emailSlotProperty(int slot, EmailSlotPart part)
{
    return ContactProperty(kEmail1DisplayName + 5 * (slot - 1) + part);
}

/// What the contact conversions take from the engine object.
struct ContactContext
{
    mapi::CMapiHelper* helper = nullptr;
    syncmodel::CTimeZoneInfoHelper* zones = nullptr;
    std::int16_t outlookVersion = -1;
    /// The rule by which a written contact is filed.
    std::uint32_t fileAsOrder = 0x8017;
    /// The contacts' bit of ShortQP: every component of a structured value counts as given.
    bool shortQp = false;
};

class CContactMapping
{
public:
    CContactMapping();

    /// 0 at once when resolved; E_FAIL without the item or the access layer.
    HRESULT UpdateContactPropertyNames(mapi::IMAPIProp* item, mapi::CMapiHelper* helper);
    /// Writes the vCard onto the contact and saves it; with `keepExisting` (a new contact)
    /// nothing is removed.
    HRESULT VersitToLocalContact(mapi::IMessage* message, syncmodel::CEntry* entry,
                                 bool keepExisting, const ContactContext& context);
    /// Appends the contact's vCard properties to the entry and sets its UID. 1 when some
    /// properties could not be read.
    HRESULT LocalToVersitContact(mapi::IMessage* message, syncmodel::CEntry* entry,
                                 const ContactContext& context);

    ULONG Tag(ContactProperty property, bool unicode) const;
    std::vector<ULONG> Tags(bool unicode) const;
    void Forget() { m_Names.Forget(); }

private:
    CNamedPropertyTable m_Names;
};

} // namespace outlook
