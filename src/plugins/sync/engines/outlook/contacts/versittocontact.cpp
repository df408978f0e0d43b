// A vCard written onto an Outlook contact: each property onto its Outlook properties, cleared
// fields removed from a stored contact, then the e-mail bookkeeping, the mailing address, the
// filing name and the subject.

#include "contactmapping.h"

#include "sync/engines/outlook/common/keywordlist.h"
#include "sync/engines/outlook/common/outlookdate.h"
#include "sync/engines/outlook/common/sensitivity.h"
#include "sync/engines/outlook/common/writevalues.h"

#include "mapi/helper/mapihelper.h"
#include "mapi/helper/proptags.h"

#include "syncmodel/datetime/isodate.h"
#include "syncmodel/datetime/timezoneinfo.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/valuetext.h"

#include <array>
#include <optional>

namespace outlook {

namespace {

using namespace mapi;
using syncmodel::BasicIsoDateText;
using syncmodel::CDateTime;
using syncmodel::CvCompoundValue;
using syncmodel::CvProperty;

// Writes a vCard onto an Outlook contact. ContactWriter first reads what the contact holds, then
// takes the card's properties one by one in their order, and at the end settles what depends on
// several of them: the e-mail slot list, the mailing address, the filing name and the subject.
// Changes collect in a ValueList that VersitToLocalContact applies and saves; a note's text and a
// picture go straight to the message and are reported through changedDirectly. The calls must run
// as start, take for each property, finish.
constexpr std::int16_t kFirstPictureVersion = 4;
constexpr std::int16_t kLastPictureVersion = 6;
// Both ends belong to the range; within it a new note also marks the formatted body as outdated.
constexpr std::int16_t kFirstRtfVersion = 1;
constexpr std::int16_t kLastRtfVersion = 4;

// These numbers are compared with the context's fileAsOrder and are also stored in kFileUnderId,
// so they are Outlook's own values and cannot be renumbered.
constexpr std::uint32_t kFileAsCompany = 0x3A16;
constexpr std::uint32_t kFileAsSurnameFirst = 0x8017;
constexpr std::uint32_t kFileAsCompanyThenName = 0x8018;
constexpr std::uint32_t kFileAsNameThenCompany = 0x8019;
constexpr std::uint32_t kFileAsGivenFirst = 0x8037;

/// The kinds of address, as PidLidPostalAddressId numbers them.
enum AddressKind : std::int32_t { kNoAddress = 0, kHome = 1, kWork = 2, kOther = 3 };

/// The targets of one kind of ADR: the properties of components 1 and 3 to 7, and the full text.
struct AddressTarget
{
    AddressKind kind;
    std::array<ContactProperty, 6> components;
    ContactProperty full;
};

// Has a row for each kind but kNoAddress. takeAddress uses the result of its search without a test
// and depends on this.
constexpr AddressTarget kAddressTargets[] = {
    {kOther,
     {kOtherPostOfficeBox, kOtherStreet, kOtherCity, kOtherState, kOtherPostalCode, kOtherCountry},
     kOtherAddress},
    {kWork,
     {kWorkPostOfficeBox, kWorkStreet, kWorkCity, kWorkState, kWorkPostalCode, kWorkCountry},
     kWorkAddress},
    {kHome,
     {kHomePostOfficeBox, kHomeStreet, kHomeCity, kHomeState, kHomePostalCode, kHomeCountry},
     kHomeAddress},
};

/// The parts of N and where the contact keeps each, in N's order.
constexpr int kNameParts = 5;
// Positions in N, in kNameTargets and in m_heldName alike.
constexpr int kFamilyPart = 0;
constexpr int kGivenPart = 1;
constexpr std::array<ContactProperty, kNameParts> kNameTargets{kSurname, kGivenName, kMiddleName,
                                                               kDisplayNamePrefix, kGeneration};

// Maps the six stored parts to the components of ADR. The extended address, component 1, has no
// place in the contact and is passed over.
constexpr std::array<int, 6> kAddressComponents{0, 2, 3, 4, 5, 6};
// A position among the six parts, not a component number: the street is component 2. It is the
// part whose line breaks are kept.
constexpr std::size_t kStreetPart = 1;
// Same order as the components of an AddressTarget, since finishMailingAddress copies part by
// part.
constexpr std::array<ContactProperty, 6> kMailingTargets{
    kPostOfficeBox, kStreetAddress, kLocality, kStateOrProvince, kPostalCode, kCountry};

/// Plain properties that are stored as they stand; ordinal 1 only.
struct PlainTarget
{
    const char16_t* name;
    ContactProperty target;
};

// An empty value removes the property. The names are compared exactly, letter case included.
constexpr PlainTarget kPlainTargets[] = {
    {u"TITLE", kTitle},
    {u"X-ASSISTANT", kAssistant},
    {u"X-ASSISTANT-TEL", kAssistantTelephone},
    {u"X-SPOUSE", kSpouseName},
    {u"X-NICKNAME", kNickname},
    // How the names sound, as a phone writes them beside the name.
    {u"X-PHONETIC-LAST-NAME", kYomiLastName},
    {u"X-PHONETIC-FIRST-NAME", kYomiFirstName},
    {u"X-PHONETIC-ORG", kYomiCompanyName},
    // The details and online addresses that the contact's window gives: one of each.
    {u"ROLE", kProfession},
    {u"X-MANAGER", kManagerName},
    {u"IMPP", kInstantMessagingAddress},
    {u"FBURL", kFreeBusyLocation},
};

// Compares whole parameters and not parts of the text, after the parameters have been brought to
// bare tokens.
bool hasToken(const CvProperty& property, const char16_t* token)
{
    const QString bare = syncmodel::SplitTypeParameters(property.GetParameters());
    return syncmodel::FindParam(syncmodel::WrapParams(bare), QString::fromUtf16(token)) >= 0;
}

/// WORK or HOME as whole tokens, letter case counting; WORK wins.
AddressKind locationOf(const CvProperty& property)
{
    // Wrapping puts a semicolon on both sides, so that the first and last token are found like
    // those between: WORK;FAX is searched as ;WORK;FAX;.
    const QString wrapped =
        syncmodel::WrapParams(syncmodel::SplitTypeParameters(property.GetParameters()));
    if (wrapped.contains(u";WORK;"))
        return kWork;
    if (wrapped.contains(u";HOME;"))
        return kHome;
    return kNoAddress;
}

// Turns each CR LF pair into one space, for properties that Outlook shows on one line. A line feed
// alone stays.
QString singleLine(QString text)
{
    text.replace(u"\r\n"_qs, u" "_qs);
    return text;
}

/// Postal code, city and state on one line; the street before it, the country after it.
QString FormatFullAddress(const QString& street, const QString& city, const QString& state,
                          const QString& postalCode, const QString& country)
{
    QStringList parts;
    // Empty parts are left out before joining, so no stray separators appear. Postal code 1010,
    // city Wien and no state give "1010  Wien"; with the country Austria and no street, the result
    // is that line followed by Austria on the next.
    for (const QString& part : {postalCode, city, state}) {
        if (!part.isEmpty())
            parts << part;
    }
    const QString line = parts.join(u"  "_qs);
    QString text = !street.isEmpty() && !line.isEmpty() ? street + u'\n' + line
                                                        : (street.isEmpty() ? line : street);
    if (!country.isEmpty())
        text = text.isEmpty() ? country : text + u'\n' + country;
    // Empty when the five parts are empty, which makes takeAddress remove the full address.
    return text;
}

/// The state and steps of one write.
class ContactWriter
{
public:
    // Keeps references for the length of one write and needs a helper that is not null. Whether
    // text is Unicode is asked once, so the tags of one write agree in their type.
    ContactWriter(const CContactMapping& mapping, const ContactContext& context, ValueList& values)
        : m_mapping(mapping)
        , m_context(context)
        , m_helper(*context.helper)
        , m_unicode(context.helper->IsUnicode())
        , m_values(values)
    {}

    /// `otherAddressFree`: the entry has no address of no kind, so that the other address may
    /// keep a second one of a kind.
    void start(IMessage* message, bool otherAddressFree);
    // Depends on start for the held values, and on the order of the card where one property uses
    // another, as EMAIL uses the name.
    void take(const CvProperty& property, IMessage* message);
    void finish();
    // True once a note or picture has been written to the message outside the value list. The
    // caller needs it to save a write that has no other change.
    bool changedDirectly() const { return m_changedDirectly; }

private:
    ULONG tag(ContactProperty property) const { return m_mapping.Tag(property, m_unicode); }
    /// Stores the text, or removes the property when it is empty.
    void storeOrRemove(ContactProperty property, const QString& text)
    {
        if (text.isEmpty())
            m_values.remove(tag(property));
        else
            m_values.setText(tag(property), text);
    }
    /// A component: absent leaves the property, present and empty removes it.
    void storeComponent(const CvCompoundValue& value, int index, ContactProperty property,
                        bool single, bool& stored);
    /// Whether N gives the part at `index` other than the contact holds it.
    bool changesHeldPart(const CvCompoundValue& name, int index) const;
    void takeName(const CvProperty& property);
    void takeOrganisation(const CvProperty& property);
    /// Into the address of the property's kind, or of `kind` when one is given.
    void takeAddress(const CvProperty& property, std::optional<AddressKind> kind = {});
    void takeTelephone(const CvProperty& property, int ordinal);
    void takeEmail(const CvProperty& property, int slot);
    void takeUrl(const CvProperty& property);
    void takeDate(const CvProperty& property, ContactProperty target);
    void takeSound(const CvProperty& property);
    void takeNote(const CvProperty& property, IMessage* message);
    void takePicture(const CvProperty& property, IMessage* message);
    void finishEmailList();
    void finishMailingAddress();
    void finishFileAs();

    const CContactMapping& m_mapping;
    const ContactContext& m_context;
    CMapiHelper& m_helper;
    bool m_unicode;
    ValueList& m_values;

    // Starts as the stored subject and is replaced when N yields a new display name. E-mail slots
    // take their display text from it, and finish writes it back as the subject.
    QString m_displayName;
    QString m_surname;
    QString m_givenName;
    // The held company until ORG is taken, then the card's.
    QString m_company;
    /// The contact as it stood before the write: its name part by part in the order of N, its
    /// display name and its filing name.
    std::array<QString, kNameParts> m_heldName;
    QString m_heldDisplayName;
    QString m_heldFiling;
    // Bit 0 stands for slot 1, bit 1 for slot 2 and bit 2 for slot 3, so slots 1 and 3 give 5. It
    // starts from the stored mask, so slots that the card does not mention keep their bit.
    std::int32_t m_slotMask = 0;
    /// Whether the write gave an e-mail slot, and whether it gave the name or the company: the
    /// list of e-mail slots and the filing follow what the contact holds only then, and stay as
    /// its user left them otherwise. A filing name that the contact holds stays too unless the
    /// write changed a part of the name or the company.
    bool m_emailTaken = false;
    bool m_filingSourceTaken = false;
    bool m_filingSourceChanged = false;
    // Set by the first ADR with PREF; later ones do not change the choice.
    bool m_postalIdChosen = false;
    // Stays kNoAddress until an ADR with PREF comes, and the mailing address is then left alone.
    AddressKind m_mailingKind = kNoAddress;
    bool m_mailingCaptured = false;
    QString m_mailingFull;
    std::array<QString, 6> m_mailing;
    // Set when SOUND has given the name's reading; a SOUND for the company after that is passed
    // over.
    bool m_soundName = false;
    bool m_changedDirectly = false;
    bool m_otherAddressFree = false;
};

// When the contact cannot be read, the held values stay empty and the write goes on as for a blank
// contact.
void ContactWriter::start(IMessage* message, bool otherAddressFree)
{
    m_otherAddressFree = otherAddressFree;
    std::vector<ULONG> tags{tag(kContactSubject), tag(kCompanyName), tag(kProviderArrayType),
                            StringPropTag(m_unicode, PR_DISPLAY_NAME), tag(kFileUnder)};
    // The name parts follow the five single tags, so they begin at position 5. The reads below go
    // by position and must follow the order in which the tags were added.
    const std::size_t namesAt = tags.size();
    for (const ContactProperty part : kNameTargets)
        tags.push_back(tag(part));
    const ItemValues current(m_helper, message, tags);
    if (!current.isRead())
        return;
    m_helper.GetStringValue(current.at(0), m_displayName);
    m_helper.GetStringValue(current.at(1), m_company);
    m_helper.GetLongValue(current.at(2), m_slotMask);
    m_helper.GetStringValue(current.at(3), m_heldDisplayName);
    m_helper.GetStringValue(current.at(4), m_heldFiling);
    for (std::size_t part = 0; part < m_heldName.size(); ++part)
        m_helper.GetStringValue(current.at(int(namesAt + part)), m_heldName[part]);
    // Preset from the contact so that a card with ORG but no N can still build a filing name from
    // the person's name.
    m_surname = m_heldName[kFamilyPart];
    m_givenName = m_heldName[kGivenPart];
}

void ContactWriter::storeComponent(const CvCompoundValue& value, int index,
                                   ContactProperty property, bool single, bool& stored)
{
    QString text;
    if (!value.GetComponent(index, text))
        return;
    if (single)
        text = singleLine(text);
    // `stored` gathers over several calls and is not reset here. setText stands left of the || so
    // that it runs even when an earlier component was already stored.
    if (text.isEmpty())
        m_values.remove(tag(property));
    else
        stored = m_values.setText(tag(property), text) || stored;
}

// Sorts a property by name and ordinal. TEL, EMAIL, X-USER and a second ADR use ordinals above 1
// and are handled first; the rest count with ordinal 1 alone. Names that match nothing are passed
// over and leave the contact as it is.
void ContactWriter::take(const CvProperty& property, IMessage* message)
{
    const QString& name = property.GetName();
    const int ordinal = syncmodel::GetPositionIndex(property);
    if (name == u"TEL") {
        takeTelephone(property, ordinal);
        return;
    }
    if (name == u"EMAIL") {
        // The ordinal is the slot. An EMAIL marked WORK or HOME has no slot and is passed over.
        if (locationOf(property) == kNoAddress && ordinal >= 1 && ordinal <= 3)
            takeEmail(property, ordinal);
        return;
    }
    if (name == u"X-USER") {
        // The four fields are neighbours in the enum: ordinal 3 gives kUserField1 + 2, which is
        // kUserField3. Other ordinals are passed over.
        if (ordinal >= 1 && ordinal <= 4)
            storeOrRemove(ContactProperty(kUserField1 + ordinal - 1), property.GetValue());
        return;
    }
    // Outlook has one home and one work address, so a second one goes to the other address if the
    // card has no use of its own for that.
    if (name == u"ADR" && ordinal == 2 && locationOf(property) != kNoAddress
        && m_otherAddressFree) {
        // There is room for one such address. If HOME;2 and WORK;2 both come, the first is kept
        // and the second ends at the ordinal test below.
        m_otherAddressFree = false;
        takeAddress(property, kOther);
        // Without the kind, the reading side would give this address out as one of no kind.
        m_values.setText(tag(kOtherAddressKind),
                         locationOf(property) == kHome ? u"HOME"_qs : u"WORK"_qs);
        return;
    }
    if (ordinal != 1)
        return;
    for (const PlainTarget& plain : kPlainTargets) {
        if (name == QStringView(plain.name)) {
            storeOrRemove(plain.target, property.GetValue());
            return;
        }
    }
    if (name == u"N")
        takeName(property);
    else if (name == u"ORG")
        takeOrganisation(property);
    else if (name == u"ADR")
        takeAddress(property);
    else if (name == u"URL")
        takeUrl(property);
    else if (name == u"BDAY")
        takeDate(property, kBirthday);
    else if (name == u"X-ANNIVERSARY")
        takeDate(property, kWeddingAnniversary);
    else if (name == u"SOUND")
        takeSound(property);
    else if (name == u"X-CATEGORIES" || name == u"X-CHILDREN") {
        const ContactProperty target = name == u"X-CATEGORIES" ? kKeywords : kChildrensNames;
        // An empty value clears the list. Splitting it would leave the list to whatever
        // SplitKeywords makes of an empty text.
        if (property.GetValue().isEmpty())
            m_values.remove(tag(target));
        else
            m_values.setTexts(tag(target), SplitKeywords(property.GetValue()));
    } else if (name == u"X-CLASS") {
        // Unlike most fields, an empty class changes nothing, and the stored sensitivity stays.
        if (!property.GetValue().isEmpty())
            m_values.setLong(tag(kContactSensitivity), SensitivityOfClass(property.GetValue()));
    } else if (name == u"NOTE") {
        takeNote(property, message);
    } else if (name == u"PHOTO") {
        takePicture(property, message);
    }
}

// A part that the card leaves out is no change. Line breaks are flattened before comparing because
// the name parts are stored that way; otherwise a break in the card would count as a change at
// each write.
bool ContactWriter::changesHeldPart(const CvCompoundValue& name, int index) const
{
    QString text;
    return name.GetComponent(index, text) && singleLine(text) != m_heldName[std::size_t(index)];
}

// Stores the parts, and notes whether one differs from what the contact held. That decides whether
// the display name here and the filing name in finishFileAs are made anew.
void ContactWriter::takeName(const CvProperty& property)
{
    m_filingSourceTaken = true;
    const CvCompoundValue name(kNameParts, m_context.shortQp, &property.GetValue());
    bool stored = false;
    bool changed = false;
    for (int index = 0; index < kNameParts; ++index) {
        changed = changesHeldPart(name, index) || changed;
        storeComponent(name, index, kNameTargets[std::size_t(index)], true, stored);
    }
    m_filingSourceChanged = m_filingSourceChanged || changed;
    // No part was stored, so there is nothing for a display name to stand for.
    if (!stored) {
        m_values.remove(StringPropTag(m_unicode, PR_DISPLAY_NAME));
        return;
    }
    // A display name that the contact's user typed stays for as long as the name it stands for.
    // The subject follows it, as it follows a display name made here.
    if (!changed && !m_heldDisplayName.isEmpty()) {
        // A subject that the contact holds is kept. Surname and given name need no update on this
        // path, since the parts in the card equal the held ones.
        if (m_displayName.isEmpty())
            m_displayName = m_heldDisplayName;
        return;
    }
    QString display;
    syncmodel::ComposeDisplayText(name, display, syncmodel::kDisplayName, 0);
    display = singleLine(display);
    m_values.setText(StringPropTag(m_unicode, PR_DISPLAY_NAME), display);
    m_displayName = display;
    // finishFileAs builds the filing name from these two, so they now have to follow the card.
    m_surname.clear();
    m_givenName.clear();
    name.GetComponent(0, m_surname);
    name.GetComponent(1, m_givenName);
}

void ContactWriter::takeOrganisation(const CvProperty& property)
{
    const CvCompoundValue organisation(2, m_context.shortQp, &property.GetValue());
    bool stored = false;
    storeComponent(organisation, 0, kCompanyName, true, stored);
    storeComponent(organisation, 1, kDepartmentName, true, stored);
    // Must come before m_company is overwritten below, because until then it holds the stored
    // company. A new department alone does not count as a change for the filing.
    QString company;
    if (organisation.GetComponent(0, company) && singleLine(company) != m_company)
        m_filingSourceChanged = true;
    m_company.clear();
    organisation.GetComponent(0, m_company);
    m_filingSourceTaken = true;
}

// Stores the parts and the full text under one kind of address, and keeps a copy if this is the
// mailing address. `into` overrides the location: a HOME;2 that goes to the other address is
// written to that address's properties although its location is HOME.
void ContactWriter::takeAddress(const CvProperty& property, std::optional<AddressKind> into)
{
    const AddressKind location = locationOf(property);
    // An address without WORK or HOME belongs to the other address, so kNoAddress does not reach
    // the search below.
    const AddressKind kind = into ? *into : location == kNoAddress ? kOther : location;
    // The other address now holds one of no kind. A kind left from an earlier second home address
    // would make the reading side give it out as HOME;2.
    if (!into && kind == kOther)
        m_values.remove(tag(kOtherAddressKind));
    const AddressTarget& target =
        *std::find_if(std::begin(kAddressTargets), std::end(kAddressTargets),
                      [kind](const AddressTarget& candidate) { return candidate.kind == kind; });
    const CvCompoundValue address(7, m_context.shortQp, &property.GetValue());
    std::array<QString, 6> parts;
    bool stored = false;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const int index = kAddressComponents[part];
        address.GetComponent(index, parts[part]);
        storeComponent(address, index, target.components[part], part != kStreetPart, stored);
        // The copy gets the same form as the stored part, since it goes into the full text and
        // perhaps the mailing address. The street keeps its lines in both.
        if (part != kStreetPart)
            parts[part] = singleLine(parts[part]);
    }
    // Part 0, the post office box, is not in the full text.
    const QString full = FormatFullAddress(parts[1], parts[2], parts[3], parts[4], parts[5]);
    storeOrRemove(target.full, full);
    // A contact has one mailing address, so the first PREF decides and later ones are passed over.
    if (!m_postalIdChosen && hasToken(property, u"PREF")) {
        m_postalIdChosen = true;
        m_mailingKind = kind;
        m_values.setLong(tag(kPostalAddressId), kind);
    }
    // Without a PREF in the card m_mailingKind is kNoAddress and nothing is kept. The properties
    // of the mailing address are written in finish, once the choice is settled.
    if (m_mailingKind == kind) {
        m_mailingCaptured = true;
        m_mailingFull = full;
        m_mailing = parts;
    }
}

// Finds the one property that fits type, location and ordinal. Combinations for which Outlook has
// no place, such as a mobile number marked WORK or a second fax, leave `target` unset and change
// nothing.
void ContactWriter::takeTelephone(const CvProperty& property, int ordinal)
{
    const AddressKind location = locationOf(property);
    const std::int16_t type = syncmodel::GetTelType(property.GetParameters());
    std::optional<ContactProperty> target;
    switch (type) {
    case syncmodel::kTelFax:
        // The location picks one of three fax numbers; without a location it is the primary fax.
        if (ordinal == 1)
            target = location == kWork ? kBusinessFax : location == kHome ? kHomeFax : kPrimaryFax;
        break;
    case syncmodel::kTelCell:
        if (ordinal == 1 && location == kNoAddress)
            target = kMobileTelephone;
        break;
    case syncmodel::kTelPager:
        // There is a single pager number, so the location does not matter here.
        if (ordinal == 1)
            target = kPager;
        break;
    case syncmodel::kTelCar:
        if (ordinal == 1 && location == kNoAddress)
            target = kCarTelephone;
        break;
    case syncmodel::kTelVoice:
        // PREF counts for a number without location alone. WORK with PREF is still the business
        // telephone, and a plain number without PREF is the other telephone.
        if (ordinal == 1 && location == kNoAddress && hasToken(property, u"PREF"))
            target = kPrimaryTelephone;
        else if (ordinal == 1)
            target = location == kWork   ? kBusinessTelephone
                     : location == kHome ? kHomeTelephone
                                         : kOtherTelephone;
        else if (ordinal == 2 && location != kNoAddress)
            target = location == kWork ? kBusiness2Telephone : kHome2Telephone;
        break;
    default:
        break;
    }
    // An empty value for a known target removes the stored number.
    if (target)
        storeOrRemove(*target, singleLine(property.GetValue()));
}

// Fills the five properties of one slot together, since Outlook uses them as one address, and
// keeps the slot mask in step.
void ContactWriter::takeEmail(const CvProperty& property, int slot)
{
    // Slot 1 gives 1, slot 2 gives 2 and slot 3 gives 4.
    const std::int32_t bit = 1 << (slot - 1);
    const QString address = singleLine(property.GetValue());
    const auto slotTag = [&](EmailSlotPart part) { return tag(emailSlotProperty(slot, part)); };
    m_emailTaken = true;
    if (address.isEmpty()) {
        // The five go together; a display name or entry id left behind would still point to the
        // old address.
        for (const EmailSlotPart part : {kSlotDisplayName, kSlotAddressType, kSlotAddress,
                                         kSlotOriginalDisplayName, kSlotOriginalEntryId})
            m_values.remove(slotTag(part));
        m_slotMask &= ~bit;
        return;
    }
    // If the address is not accepted, the rest of the slot and its bit stay as they were.
    if (!m_values.setText(slotTag(kSlotAddress), address))
        return;
    m_values.setText(slotTag(kSlotAddressType), u"SMTP"_qs);
    // The name is the one known at this point: the card's if N came earlier, else the stored
    // subject. Without a name, the address stands alone.
    m_values.setText(slotTag(kSlotDisplayName),
                     m_displayName.isEmpty() ? address : u"%1 (%2)"_qs.arg(m_displayName, address));
    m_values.setText(slotTag(kSlotOriginalDisplayName), address);
    syncmodel::CByteStream oneOff;
    // A one-off entry id describes a recipient that is in no address book. The slot's bit is set
    // after the id has been stored, so a slot that newly enters the list has one.
    if (m_helper.CreateOneOffEmailEntryID(address, address, u"SMTP"_qs, oneOff, m_unicode) == S_OK
        && m_values.setBinary(slotTag(kSlotOriginalEntryId), oneOff.bytes()))
        m_slotMask |= bit;
}

// HOME is the personal page and no location the business page; a URL marked WORK is passed over,
// matching what the reading side writes.
void ContactWriter::takeUrl(const CvProperty& property)
{
    const AddressKind location = locationOf(property);
    if (location == kHome) {
        storeOrRemove(kPersonalHomePage, property.GetValue());
    } else if (location == kNoAddress) {
        // kHtml holds the same page as kBusinessHomePage, so both are removed or set together, and
        // the second is set after the first was accepted.
        if (property.GetValue().isEmpty()) {
            m_values.remove(tag(kBusinessHomePage));
            m_values.remove(tag(kHtml));
        } else if (m_values.setText(tag(kBusinessHomePage), property.GetValue())) {
            m_values.setText(tag(kHtml), property.GetValue());
        }
    }
}

void ContactWriter::takeDate(const CvProperty& property, ContactProperty target)
{
    const QString value = BasicIsoDateText(property.GetValue());
    // Fewer than eight characters hold no date: nothing changes.
    if (!value.isEmpty() && value.size() < 8)
        return;
    // The first of January 4501 is Outlook's mark for no date. An empty value stores it instead of
    // removing the property.
    CDateTime local(4501, 1, 1);
    if (!value.isEmpty()) {
        // 19800517 is read as 1980, 5 and 17. Text that is not a number reads as 0, and a date
        // that does not exist or that Outlook cannot hold leaves the stored one unchanged.
        local.SetDateTime(value.left(4).toInt(), value.mid(4, 2).toInt(), value.mid(6, 2).toInt(),
                          0, 0, 0);
        if (!local.IsValid() || !IsValidOutlookDate(local))
            return;
    }
    // Outlook's midnight of the day, by the zone's rules of that year.
    CDateTime utc = local;
    // Without zone data, or if the conversion fails, local midnight is stored as it stands. The
    // assignment undoes what a failed call may have left in `utc`.
    if (m_context.zones && m_context.zones->LocalToUtc(local, utc, nullptr) != S_OK)
        utc = local;
    m_values.setTime(tag(target), utc);
}

// Tells name and company apart by the token. The reading of the company is taken from SOUND as
// long as no reading of the name came before it; of the name's five parts, the family and given
// name have a place in the contact.
void ContactWriter::takeSound(const CvProperty& property)
{
    if (hasToken(property, u"X-IRMC-N")) {
        m_soundName = true;
        const CvCompoundValue sound(5, m_context.shortQp, &property.GetValue());
        bool stored = false;
        storeComponent(sound, 0, kYomiLastName, true, stored);
        storeComponent(sound, 1, kYomiFirstName, true, stored);
    } else if (hasToken(property, u"X-IRMC-ORG") && !m_soundName) {
        const CvCompoundValue sound(1, m_context.shortQp, &property.GetValue());
        bool stored = false;
        storeComponent(sound, 0, kYomiCompanyName, true, stored);
    }
}

void ContactWriter::takeNote(const CvProperty& property, IMessage* message)
{
    QString body = property.GetValue();
    // An empty note removes the body through the value list, so this path does not count as a
    // direct change.
    if (body.isEmpty()) {
        m_values.remove(tag(kContactBody));
        return;
    }
    syncmodel::ReplaceLineSeparators(body);
    // Goes to the message itself and not through the value list. That makes m_changedDirectly
    // necessary, or a card that changes nothing but the note would not be saved.
    if (m_helper.SetStringProperty(message, tag(kContactBody), body) != S_OK)
        return;
    m_changedDirectly = true;
    // Tells MAPI that the formatted body no longer matches the plain text, so that Outlook does
    // not go on showing the old note from it.
    if (m_context.outlookVersion >= kFirstRtfVersion && m_context.outlookVersion <= kLastRtfVersion)
        m_values.setBoolean(PR_RTF_IN_SYNC, false);
}

// Outside the version range the picture in the contact is left alone, as the reading side gives
// none out there either.
void ContactWriter::takePicture(const CvProperty& property, IMessage* message)
{
    if (m_context.outlookVersion < kFirstPictureVersion
        || m_context.outlookVersion > kLastPictureVersion)
        return;
    // Looks at the first parameter alone and ignores letter case. ENCODING=BASE64, as the reading
    // side writes it, is a different text and passes.
    if (property.GetParameters().section(u';', 0, 0).compare(u"BASE64", Qt::CaseInsensitive) == 0)
        return;
    // Written straight to the message, like the note, so success has to be reported through
    // m_changedDirectly.
    if (m_helper.SetPictureB64(message, property.GetValue(), tag(kHasPicture)) == S_OK)
        m_changedDirectly = true;
}

// Runs once after the last property, because the slot mask, the mailing address and the filing
// name are known only when the whole card has been taken.
void ContactWriter::finish()
{
    finishEmailList();
    finishMailingAddress();
    finishFileAs();
    m_values.setText(tag(kContactSubject), m_displayName);
}

void ContactWriter::finishEmailList()
{
    if (!m_emailTaken)
        return;
    // Without a used slot the list is removed and not stored empty; the mask is written as 0 all
    // the same.
    if (m_slotMask == 0) {
        m_values.remove(tag(kProviderEmailList));
    } else {
        // The list counts slots from 0 while the card counts from 1. With slots 1 and 3 in use the
        // mask is 5 and the list is 0 and 2.
        std::vector<std::int32_t> used;
        for (std::int32_t slot = 0; slot < 3; ++slot) {
            if (m_slotMask & (1 << slot))
                used.push_back(slot);
        }
        m_values.setLongs(tag(kProviderEmailList), used);
    }
    m_values.setLong(tag(kProviderArrayType), m_slotMask);
}

void ContactWriter::finishMailingAddress()
{
    // No address in the card was chosen for mailing, so the stored mailing address stays.
    if (!m_mailingCaptured)
        return;
    QString full = m_mailingFull;
    // Line breaks inside the street become spaces, while the single line feeds that
    // FormatFullAddress put between street, city line and country stay.
    full.replace(u"\r\n"_qs, u" "_qs);
    storeOrRemove(kPostalAddress, full);
    // An empty part removes its property, so nothing of an earlier mailing address is left between
    // the new parts.
    for (std::size_t part = 0; part < kMailingTargets.size(); ++part)
        storeOrRemove(kMailingTargets[part], m_mailing[part]);
}

// Builds the filing name by the context's rule, and falls back when the rule needs a part that is
// empty. The stored rule is changed along with a fallback, so that name and rule agree.
void ContactWriter::finishFileAs()
{
    if (!m_filingSourceTaken)
        return;
    // A filing name that the contact's user chose stays for as long as the name and company.
    if (!m_filingSourceChanged && !m_heldFiling.isEmpty())
        return;
    // The separator appears only between two texts: Doe and Jane give "Doe, Jane", and Doe alone
    // gives "Doe".
    const auto joined = [](const QString& first, const QString& separator, const QString& second) {
        if (!first.isEmpty() && !second.isEmpty())
            return first + separator + second;
        return first.isEmpty() ? second : first;
    };
    const QString surnameFirst = joined(m_surname, u", "_qs, m_givenName);
    const QString givenFirst = joined(m_givenName, u" "_qs, m_surname);
    QString filing;
    std::uint32_t rule = m_context.fileAsOrder;
    // Neither surname nor given name: whatever the rule asks for, only the company is left to file
    // by.
    if (surnameFirst.isEmpty()) {
        filing = m_company;
        rule = kFileAsCompany;
    } else if (rule == kFileAsCompany) {
        // The company rule without a company files by surname first, and that rule is stored in
        // its place.
        filing = m_company.isEmpty() ? surnameFirst : m_company;
        rule = m_company.isEmpty() ? kFileAsSurnameFirst : kFileAsCompany;
    } else if (rule == kFileAsCompanyThenName || rule == kFileAsNameThenCompany) {
        if (m_company.isEmpty()) {
            filing = surnameFirst;
            rule = kFileAsSurnameFirst;
        } else {
            // Outlook separates person and company in a filing name by a line break.
            filing = rule == kFileAsCompanyThenName ? m_company + u"\r\n"_qs + surnameFirst
                                                    : surnameFirst + u"\r\n"_qs + m_company;
        }
    } else if (rule == kFileAsGivenFirst) {
        filing = givenFirst;
    } else {
        // Surname first, and also any rule that is not listed above; its number is stored as
        // given.
        filing = surnameFirst;
    }
    // With no name and no company, the stored filing name and rule are not touched.
    if (filing.isEmpty())
        return;
    m_values.setText(tag(kFileUnder), filing);
    m_values.setLong(tag(kFileUnderId), std::int32_t(rule));
}

/// Whether the entry has an address without WORK or HOME, which the other address keeps.
bool hasAddressOfNoKind(const syncmodel::CvData& data)
{
    // Looks at the location alone, so an address of no kind counts whatever its ordinal.
    for (int index = 0; index < data.GetCount(); ++index) {
        const CvProperty& property = *data.GetAt(index);
        if (property.GetName() == u"ADR" && locationOf(property) == kNoAddress)
            return true;
    }
    return false;
}

} // namespace

// Collects the changes first and applies them together. `keepExisting` matters in apply alone; the
// writer asks for removals in the same way for new and stored contacts.
HRESULT CContactMapping::VersitToLocalContact(IMessage* message, syncmodel::CEntry* entry,
                                              bool keepExisting, const ContactContext& context)
{
    if (!message || !entry || !context.helper)
        return E_FAIL;
    ValueList values(*context.helper);
    ContactWriter writer(*this, context, values);
    const syncmodel::CvData& data = *entry->GetData();
    // The entry is searched before the first property is taken, because an address of no kind may
    // come after a HOME;2 and would then find its place used.
    writer.start(message, !hasAddressOfNoKind(data));
    for (int index = 0; index < data.GetCount(); ++index)
        writer.take(*data.GetAt(index), message);
    writer.finish();
    // Notes and pictures have already changed the message, so they alone are reason enough to
    // save.
    bool changed = writer.changedDirectly();
    HRESULT result = values.apply(message, keepExisting, changed);
    if (changed) {
        const HRESULT saved = context.helper->SaveChanges(message, true);
        // A failed save is reported in any case. A successful one replaces the result of apply
        // only if that was no failure, so an error from apply is not hidden by the save.
        if (saved < 0 || result >= 0)
            result = saved;
    }
    // Runs after the arguments have passed the test, whether or not anything was saved.
    context.helper->FreeHeap();
    return result;
}

} // namespace outlook
