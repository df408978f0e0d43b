// The contact tag list and the reading of a contact into a vCard.

#include "contactmapping.h"

#include "sync/engines/outlook/common/entryuid.h"
#include "sync/engines/outlook/common/keywordlist.h"
#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/sensitivity.h"
#include "sync/engines/outlook/common/writevalues.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/valuetext.h"

#include <array>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::CDateTime;
using syncmodel::CvCompoundValue;
using syncmodel::CvProperty;

// Turns one stored Outlook contact into vCard lines and builds the tag list by which contact
// properties are addressed. A ContactProperty number is a position in that list: Tags builds it in
// enum order, ItemValues reads the contact with it, and CardWriter picks a value by the same
// number. LocalToVersitContact checks its arguments, sets the UID and lets CardWriter append the
// lines, leaving out plain values that are missing or empty. The named properties have to be
// resolved through UpdateContactPropertyNames before a conversion asks for tags.
constexpr NamedPropertyRow address(std::int32_t id, ULONG type)
{
    return {&PSETID_Address, MNID_ID, id, nullptr, type};
}

/// The kind of a second home or work address that the other address keeps, a property of the
/// suite's own: Outlook's other address has no kind.
constexpr char16_t kOtherAddressKindName[] = u"Kavrel other address kind";

// Row n belongs to ContactProperty n + 1, because position 0 is the entry id, so the rows must
// keep the order of the enum from kFileUnder to kFreeBusyLocation. The e-mail rows also need their
// five-by-five layout: the address of slot 2 is property 21 + 5 + 2 = 28, which is row 27 here.
constexpr std::array<NamedPropertyRow, 42> kContactNames{{
    address(PidLidFileUnder, PT_UNICODE),
    address(PidLidFileUnderId, PT_LONG),
    address(PidLidHasPicture, PT_BOOLEAN),
    address(PidLidHomeAddress, PT_UNICODE),
    address(PidLidWorkAddress, PT_UNICODE),
    address(PidLidOtherAddress, PT_UNICODE),
    address(PidLidYomiFirstName, PT_UNICODE),
    address(PidLidYomiLastName, PT_UNICODE),
    address(PidLidYomiCompanyName, PT_UNICODE),
    address(PidLidPostalAddressId, PT_LONG),
    address(PidLidWorkAddressStreet, PT_UNICODE),
    address(PidLidWorkAddressCity, PT_UNICODE),
    address(PidLidWorkAddressState, PT_UNICODE),
    address(PidLidWorkAddressPostalCode, PT_UNICODE),
    address(PidLidWorkAddressCountry, PT_UNICODE),
    address(PidLidWorkAddressPostOfficeBox, PT_UNICODE),
    address(PidLidContactUserField1, PT_UNICODE),
    address(PidLidContactUserField2, PT_UNICODE),
    address(PidLidContactUserField3, PT_UNICODE),
    address(PidLidContactUserField4, PT_UNICODE),
    address(PidLidEmail1DisplayName, PT_UNICODE),
    address(PidLidEmail1AddressType, PT_UNICODE),
    address(PidLidEmail1EmailAddress, PT_UNICODE),
    address(PidLidEmail1OriginalDisplayName, PT_UNICODE),
    address(PidLidEmail1OriginalEntryId, PT_BINARY),
    address(PidLidEmail2DisplayName, PT_UNICODE),
    address(PidLidEmail2AddressType, PT_UNICODE),
    address(PidLidEmail2EmailAddress, PT_UNICODE),
    address(PidLidEmail2OriginalDisplayName, PT_UNICODE),
    address(PidLidEmail2OriginalEntryId, PT_BINARY),
    address(PidLidEmail3DisplayName, PT_UNICODE),
    address(PidLidEmail3AddressType, PT_UNICODE),
    address(PidLidEmail3EmailAddress, PT_UNICODE),
    address(PidLidEmail3OriginalDisplayName, PT_UNICODE),
    address(PidLidEmail3OriginalEntryId, PT_BINARY),
    address(PidLidAddressBookProviderArrayType, PT_LONG),
    address(PidLidAddressBookProviderEmailList, PT_MV_LONG),
    address(PidLidHtml, PT_UNICODE),
    {&PS_PUBLIC_STRINGS, MNID_STRING, 0, PidNameKeywords, PT_MV_UNICODE},
    {&PS_PUBLIC_STRINGS, MNID_STRING, 0, kOtherAddressKindName, PT_UNICODE},
    address(PidLidInstantMessagingAddress, PT_UNICODE),
    address(PidLidFreeBusyLocation, PT_UNICODE),
}};

// Entry n belongs to ContactProperty kSurname + n, so a new tag goes in at the same place here and
// in the enum. Text tags are listed in their Unicode form; Tag adapts the type when the caller
// works without Unicode.
constexpr std::array<ULONG, 55> kFixedTags{
    PR_SURNAME,
    PR_GIVEN_NAME,
    PR_MIDDLE_NAME,
    PR_DISPLAY_NAME_PREFIX,
    PR_GENERATION,
    PR_NICKNAME,
    PR_COMPANY_NAME,
    PR_DEPARTMENT_NAME,
    PR_TITLE,
    PR_POSTAL_ADDRESS,
    PR_POST_OFFICE_BOX,
    PR_STREET_ADDRESS,
    PR_LOCALITY,
    PR_STATE_OR_PROVINCE,
    PR_POSTAL_CODE,
    PR_COUNTRY,
    PR_HOME_ADDRESS_POST_OFFICE_BOX,
    PR_HOME_ADDRESS_STREET,
    PR_HOME_ADDRESS_CITY,
    PR_HOME_ADDRESS_STATE_OR_PROVINCE,
    PR_HOME_ADDRESS_POSTAL_CODE,
    PR_HOME_ADDRESS_COUNTRY,
    PR_OTHER_ADDRESS_POST_OFFICE_BOX,
    PR_OTHER_ADDRESS_STREET,
    PR_OTHER_ADDRESS_CITY,
    PR_OTHER_ADDRESS_STATE_OR_PROVINCE,
    PR_OTHER_ADDRESS_POSTAL_CODE,
    PR_OTHER_ADDRESS_COUNTRY,
    PR_OTHER_TELEPHONE_NUMBER,
    PR_BUSINESS_TELEPHONE_NUMBER,
    PR_HOME_TELEPHONE_NUMBER,
    PR_MOBILE_TELEPHONE_NUMBER,
    PR_PRIMARY_FAX_NUMBER,
    PR_BUSINESS_FAX_NUMBER,
    PR_HOME_FAX_NUMBER,
    PR_PAGER_TELEPHONE_NUMBER,
    PR_BUSINESS2_TELEPHONE_NUMBER,
    PR_HOME2_TELEPHONE_NUMBER,
    PR_CAR_TELEPHONE_NUMBER,
    PR_BUSINESS_HOME_PAGE,
    PR_PERSONAL_HOME_PAGE,
    PR_BIRTHDAY,
    PR_ASSISTANT,
    PR_OFFICE_LOCATION,
    PR_SPOUSE_NAME,
    PR_HASATTACH,
    PR_BODY,
    PR_SUBJECT,
    PR_ASSISTANT_TELEPHONE_NUMBER,
    PR_WEDDING_ANNIVERSARY,
    PR_CHILDRENS_NAMES,
    PR_SENSITIVITY,
    PR_PRIMARY_TELEPHONE_NUMBER,
    PR_PROFESSION,
    PR_MANAGER_NAME,
};

// The 1 is the entry id, which stands in neither table: 42 + 55 + 1 = 98. This catches a row that
// was added on one side alone, but not two rows that changed places.
static_assert(kContactNames.size() + kFixedTags.size() + 1 == kContactPropertyCount);

// Both ends belong to the range. The writing side has the same two limits, and they need to agree
// for pictures to travel in both directions.
constexpr std::int16_t kFirstPictureVersion = 4;
constexpr std::int16_t kLastPictureVersion = 6;

/// The properties written as they stand, in the order of the card.
struct PlainLine
{
    const char16_t* name;
    // Tokens separated by semicolons, without type names. A bare number tells a further line of
    // the same kind from the first, which carries no number.
    const char16_t* parameters;
    ContactProperty source;
};

// takeTelephone on the writing side sorts numbers back by these tokens, so a changed token here
// needs a matching change there. WORK;2, for example, comes back to kBusiness2Telephone because
// the location is WORK and the ordinal is 2.
constexpr PlainLine kTelephones[] = {
    {u"TEL", u"PREF", kPrimaryTelephone},
    {u"TEL", u"", kOtherTelephone},
    {u"TEL", u"WORK", kBusinessTelephone},
    {u"TEL", u"HOME", kHomeTelephone},
    {u"TEL", u"CELL", kMobileTelephone},
    {u"TEL", u"FAX", kPrimaryFax},
    {u"TEL", u"WORK;FAX", kBusinessFax},
    {u"TEL", u"HOME;FAX", kHomeFax},
    {u"TEL", u"PAGER", kPager},
    {u"TEL", u"WORK;2", kBusiness2Telephone},
    {u"TEL", u"HOME;2", kHome2Telephone},
    {u"TEL", u"CAR", kCarTelephone},
};

// The business page goes out without WORK on purpose: takeUrl stores a URL of no location as the
// business page and passes over one marked WORK.
constexpr PlainLine kPages[] = {
    {u"URL", u"", kBusinessHomePage},
    {u"URL", u"HOME", kPersonalHomePage},
};

/// The addresses that the contact's window gives beside its web pages: one instant-messaging
/// address, whose scheme names its service, and the free/busy address.
constexpr PlainLine kOnlineAddresses[] = {
    {u"IMPP", u"", kInstantMessagingAddress},
    {u"FBURL", u"", kFreeBusyLocation},
};

/// The profession and the manager's name of the contact's details.
constexpr PlainLine kDetails[] = {
    {u"ROLE", u"", kProfession},
    {u"X-MANAGER", u"", kManagerName},
};

// These names are matched letter for letter by kPlainTargets on the writing side.
constexpr PlainLine kHelpers[] = {
    {u"X-ASSISTANT", u"", kAssistant},
    {u"X-ASSISTANT-TEL", u"", kAssistantTelephone},
    {u"X-SPOUSE", u"", kSpouseName},
};

/// How the names sound, for a phone that keeps them beside the name rather than as SOUND.
constexpr PlainLine kPronunciations[] = {
    {u"X-PHONETIC-LAST-NAME", u"", kYomiLastName},
    {u"X-PHONETIC-FIRST-NAME", u"", kYomiFirstName},
    {u"X-PHONETIC-ORG", u"", kYomiCompanyName},
};

// The first user field has no number and counts as ordinal 1; the writing side finds the field as
// kUserField1 + ordinal - 1.
constexpr PlainLine kOwnFields[] = {
    {u"X-NICKNAME", u"", kNickname}, {u"X-USER", u"", kUserField1},  {u"X-USER", u"2", kUserField2},
    {u"X-USER", u"3", kUserField3},  {u"X-USER", u"4", kUserField4},
};

/// One of the three addresses: its PREF number, location and the properties of components 1
/// and 3 to 7.
struct AddressSource
{
    // Compared with the contact's kPostalAddressId to find the mailing address, so the values 1, 2
    // and 3 must match AddressKind on the writing side.
    std::int32_t postalId;
    const char16_t* location;
    // Post office box, street, city, state, postal code and country, in step with
    // kAddressComponents.
    std::array<ContactProperty, 6> components;
};

// Has a name because appendAddresses also tests for it: the parameters of this address come from
// the contact and not from the table.
constexpr std::int32_t kOtherPostalId = 3;

constexpr AddressSource kAddressSources[] = {
    {kOtherPostalId,
     u"",
     {kOtherPostOfficeBox, kOtherStreet, kOtherCity, kOtherState, kOtherPostalCode, kOtherCountry}},
    {2,
     u"WORK",
     {kWorkPostOfficeBox, kWorkStreet, kWorkCity, kWorkState, kWorkPostalCode, kWorkCountry}},
    {1,
     u"HOME",
     {kHomePostOfficeBox, kHomeStreet, kHomeCity, kHomeState, kHomePostalCode, kHomeCountry}},
};

/// ADR component positions of the six address properties (the extended address, 1, is unused).
constexpr std::array<int, 6> kAddressComponents{0, 2, 3, 4, 5, 6};

/// Reads the values of one contact and appends its card lines.
class CardWriter
{
public:
    // Keeps references, so the arguments must outlive the writer. The helper is dereferenced here,
    // which is why LocalToVersitContact tests it for null first.
    CardWriter(const CContactMapping& mapping, const ContactContext& context,
               syncmodel::CEntry& entry, const ItemValues& values)
        : m_mapping(mapping)
        , m_context(context)
        , m_helper(*context.helper)
        , m_entry(entry)
        , m_values(values)
    {}

    void write(IMessage* message);

private:
    const SPropValue* value(ContactProperty property) const
    {
        // Works by position: the values must have been read with the list from Tags, whose order
        // is that of the enum.
        return m_values.at(std::size_t(property));
    }
    bool text(ContactProperty property, QString& out) const
    {
        // Any result other than S_OK counts as no text, other success codes included.
        return m_helper.GetStringValue(value(property), out) == S_OK;
    }
    void append(const QString& name, const QString& parameters, const QString& text)
    {
        // The entry takes ownership of the new property. Nothing is looked up or replaced, so the
        // order of the calls is the order of the lines.
        m_entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, text));
    }
    void appendPlain(const PlainLine& line);
    void appendCompound(const QString& name, const QString& parameters, int count,
                        std::initializer_list<std::pair<int, ContactProperty>> components);
    void appendAddresses();
    QString otherAddressParameters() const;
    void appendEmails();
    void appendDate(const QString& name, ContactProperty property);
    void appendList(const QString& name, ContactProperty property);
    void appendNote(IMessage* message);
    void appendPicture(IMessage* message);

    const CContactMapping& m_mapping;
    const ContactContext& m_context;
    CMapiHelper& m_helper;
    syncmodel::CEntry& m_entry;
    const ItemValues& m_values;
};

// N comes before EMAIL because the writing side puts the contact's name into the display text of
// an e-mail slot when it meets the EMAIL line, and takes the name known at that moment.
void CardWriter::write(IMessage* message)
{
    appendCompound(u"N"_qs, {}, 5,
                   {{0, kSurname},
                    {1, kGivenName},
                    {2, kMiddleName},
                    {3, kDisplayNamePrefix},
                    {4, kGeneration}});
    appendCompound(u"ORG"_qs, {}, 2, {{0, kCompanyName}, {1, kDepartmentName}});
    appendPlain({u"TITLE", u"", kTitle});
    for (const PlainLine& line : kDetails)
        appendPlain(line);
    appendAddresses();
    for (const PlainLine& line : kTelephones)
        appendPlain(line);
    appendEmails();
    for (const PlainLine& line : kPages)
        appendPlain(line);
    for (const PlainLine& line : kOnlineAddresses)
        appendPlain(line);
    appendDate(u"BDAY"_qs, kBirthday);
    // SOUND copies the five-part shape of N although just the family and given name have a
    // reading. On the way back takeSound passes over X-IRMC-ORG once it has seen X-IRMC-N, and the
    // company's reading then comes from X-PHONETIC-ORG.
    appendCompound(u"SOUND"_qs, u"X-IRMC-N"_qs, 5, {{0, kYomiLastName}, {1, kYomiFirstName}});
    appendCompound(u"SOUND"_qs, u"X-IRMC-ORG"_qs, 1, {{0, kYomiCompanyName}});
    for (const PlainLine& line : kPronunciations)
        appendPlain(line);
    for (const PlainLine& line : kHelpers)
        appendPlain(line);
    appendDate(u"X-ANNIVERSARY"_qs, kWeddingAnniversary);
    appendList(u"X-CATEGORIES"_qs, kKeywords);
    appendList(u"X-CHILDREN"_qs, kChildrensNames);
    std::int32_t sensitivity = 0;
    // Without a readable sensitivity there is no X-CLASS line; the initial 0 is not written as a
    // class.
    if (m_helper.GetLongValue(value(kContactSensitivity), sensitivity) == S_OK)
        append(u"X-CLASS"_qs, {}, ClassOfSensitivity(sensitivity));
    for (const PlainLine& line : kOwnFields)
        appendPlain(line);
    appendNote(message);
    appendPicture(message);
}

// A property that is missing and one that is empty look alike in the card: neither gives a line.
void CardWriter::appendPlain(const PlainLine& line)
{
    QString found;
    if (text(line.source, found) && !found.isEmpty())
        append(QString::fromUtf16(line.name), QString::fromUtf16(line.parameters), found);
}

// Fills the components by number and leaves the others unset. A text that is present but empty is
// still set, while an unreadable one is not. Join decides on the line: when it returns false,
// nothing is appended.
void CardWriter::appendCompound(const QString& name, const QString& parameters, int count,
                                std::initializer_list<std::pair<int, ContactProperty>> components)
{
    CvCompoundValue compound(count, m_context.shortQp);
    for (const auto& [index, property] : components) {
        QString found;
        if (text(property, found))
            compound.SetComponent(index, found);
    }
    QString joined;
    if (compound.Join(joined, true))
        append(name, parameters, joined);
}

void CardWriter::appendAddresses()
{
    // 0 is none of the three postal ids, so a contact without a chosen mailing address gives no
    // PREF.
    std::int32_t preferred = 0;
    m_helper.GetLongValue(value(kPostalAddressId), preferred);
    for (const AddressSource& source : kAddressSources) {
        // ADR has seven components but the contact supplies six; the extended address stays unset
        // and keeps the later ones in place.
        CvCompoundValue compound(7, m_context.shortQp);
        for (std::size_t part = 0; part < source.components.size(); ++part) {
            QString found;
            if (text(source.components[part], found))
                compound.SetComponent(kAddressComponents[part], found);
        }
        QString joined;
        // An address that Join refuses is left out even when it is the mailing address, and the
        // card then has no PREF on an ADR.
        if (!compound.Join(joined, true))
            continue;
        QString parameters = QString::fromUtf16(source.location);
        if (source.postalId == kOtherPostalId)
            parameters = otherAddressParameters();
        // PREF goes in front of what is there. An other address that keeps a second home address
        // and is the mailing address gets HOME;2 first and ends as PREF;HOME;2.
        if (preferred == source.postalId)
            parameters = parameters.isEmpty() ? u"PREF"_qs : u"PREF;"_qs + parameters;
        append(u"ADR"_qs, parameters, joined);
    }
}

/// The other address is one of no kind, or the second home or work address that it keeps.
QString CardWriter::otherAddressParameters() const
{
    QString kind;
    // The comparison counts letter case, and any other text is treated as no kind, so that the
    // card carries no unknown location.
    if (!text(kOtherAddressKind, kind) || (kind != u"HOME" && kind != u"WORK"))
        return {};
    // The 2 keeps this address apart from the real home or work address. On the way back, ordinal
    // 2 with a location is what leads it to the other address again.
    return kind + u";2"_qs;
}

void CardWriter::appendEmails()
{
    // The number in the line is the slot and not a running count. With slots 1 and 3 filled, the
    // card has EMAIL and EMAIL;3, and the writing side puts both back where they were.
    for (int slot = 1; slot <= 3; ++slot) {
        QString address;
        if (!text(emailSlotProperty(slot, kSlotAddress), address))
            continue;
        QString type;
        // An address of another type, such as one from an Exchange directory, means nothing
        // outside its mail system and is replaced by its SMTP address. A missing or empty type is
        // taken as SMTP.
        if (text(emailSlotProperty(slot, kSlotAddressType), type) && !type.isEmpty()
            && type != u"SMTP") {
            QString smtp;
            const QString original = address;
            // Emptied before the lookup, so that a failed lookup leaves the slot out and the
            // internal address does not reach the card.
            address.clear();
            if (m_helper.ResolveSMTPAddress(&original, smtp) == S_OK)
                address = smtp;
        }
        if (!address.isEmpty())
            append(u"EMAIL"_qs, slot == 1 ? QString() : QString::number(slot), address);
    }
}

// The stored time is a moment in UTC, and its day depends on the zone; StoredDayOnPcClock finds
// the day. Without zone data, or with a day out of range, no line is written, since a wrong day
// would be worse than none.
void CardWriter::appendDate(const QString& name, ContactProperty property)
{
    FILETIME stored{};
    if (m_helper.GetSysTimeValue(value(property), stored) != S_OK)
        return;
    CDateTime local;
    if (!m_context.zones || StoredDayOnPcClock(*m_context.zones, dateOf(stored), local) != S_OK
        || !syncmodel::IsDateInRange(local))
        return;
    QString formatted;
    syncmodel::FormatIsoDateTime(local, formatted, false);
    // Keeps yyyymmdd and cuts off the time: 17 May 1980 becomes 19800517. takeDate reads the same
    // eight digits back.
    append(name, {}, formatted.left(8));
}

// The values become one text by JoinKeywords, the counterpart of SplitKeywords on the writing
// side. An empty list gives no line.
void CardWriter::appendList(const QString& name, ContactProperty property)
{
    QStringList values;
    if (m_helper.GetMultiStringValue(value(property), values) == S_OK && !values.isEmpty())
        append(name, {}, JoinKeywords(values));
}

void CardWriter::appendNote(IMessage* message)
{
    QString body;
    // The message and tag go along with the value because MAPI may leave a long body out of a bulk
    // read, and it then has to be opened on the message itself.
    if (m_helper.GetStringProperty(value(kContactBody), message,
                                   m_mapping.Tag(kContactBody, m_helper.IsUnicode()), body)
            == S_OK
        && syncmodel::HasVisibleText(body))
        append(u"NOTE"_qs, {}, body);
}

// The attachment flag is tested before the picture is asked for, which spares contacts without
// attachments that work.
void CardWriter::appendPicture(IMessage* message)
{
    if (m_context.outlookVersion < kFirstPictureVersion
        || m_context.outlookVersion > kLastPictureVersion)
        return;
    bool attached = false;
    if (m_helper.GetBooleanValue(value(kHasAttach), attached) != S_OK || !attached)
        return;
    QString picture;
    // The parameter is written with its type name. takePicture passes over a PHOTO whose first
    // parameter is the bare word BASE64, so the shorter form would not come back.
    if (m_helper.GetPictureB64(message, picture) == S_OK && !picture.isEmpty())
        append(u"PHOTO"_qs, u"ENCODING=BASE64"_qs, picture);
}

} // namespace

// Lists the names without resolving them; that needs an open item and happens in
// UpdateContactPropertyNames.
CContactMapping::CContactMapping()
    : m_Names(kContactNames)
{}

// MAPI numbers named properties per store. Once resolved, the ids are kept, so Forget has to be
// called before the mapping is used with a different store.
HRESULT CContactMapping::UpdateContactPropertyNames(IMAPIProp* item, CMapiHelper* helper)
{
    if (m_Names.IsResolved())
        return S_OK;
    return m_Names.Resolve(item, helper);
}

// Splits the enum into three ranges: the entry id, the fixed tags from kSurname on, and the named
// properties between them. kTitle is 51 and kSurname 43, so the tag is kFixedTags[8], PR_TITLE;
// kFileUnder is 1 and leads to named row 0.
ULONG CContactMapping::Tag(ContactProperty property, bool unicode) const
{
    if (property == kContactEntryId)
        return PR_ENTRYID;
    if (property >= kSurname && property < kContactPropertyCount) {
        const ULONG tag = kFixedTags[std::size_t(property - kSurname)];
        // Text types follow `unicode`; numbers, times, flags and the body of other types pass
        // unchanged.
        if (PROP_TYPE(tag) == PT_UNICODE)
            return StringPropTag(unicode, tag);
        if (PROP_TYPE(tag) == PT_MV_UNICODE)
            return MultiStringPropTag(unicode, tag);
        return tag;
    }
    return m_Names.Tag(int(property) - 1, unicode);
}

// The position of a tag in the result equals its ContactProperty, and the readers of the values
// depend on that. No tag may be skipped or moved.
std::vector<ULONG> CContactMapping::Tags(bool unicode) const
{
    std::vector<ULONG> tags;
    for (int property = 0; property < kContactPropertyCount; ++property)
        tags.push_back(Tag(ContactProperty(property), unicode));
    return tags;
}

// Reads the properties in one call before touching the entry, so a failed read returns E_FAIL and
// leaves the entry as it was. After that, a single value that cannot be read costs its line but
// not the result.
HRESULT CContactMapping::LocalToVersitContact(IMessage* message, syncmodel::CEntry* entry,
                                              const ContactContext& context)
{
    if (!message || !entry || !context.helper)
        return E_FAIL;
    CMapiHelper& helper = *context.helper;
    const ItemValues values(helper, message, Tags(helper.IsUnicode()));
    if (!values.isRead())
        return E_FAIL;
    SetUidFromEntryId(helper, values.at(kContactEntryId), *entry);
    CardWriter(*this, context, *entry, values).write(message);
    return S_OK;
}

} // namespace outlook
