/*
 * Turns a vCard record into a fresh copy shaped for the other side, leaving the source record
 * untouched. Both directions begin alike: anything but a vCard with properties is refused, the
 * settings are read once, and an empty copy with a UID is filled property by property. Towards the
 * phone, a property is shaped, marked and renamed before the application is asked whether the
 * phone takes it. From the phone, the properties are copied first and then changed in place by a
 * second pass. List-wide steps such as tidying and numbering come last, because they need the
 * finished list.
 */
#include "contactnormaliser.h"

#include "synchapp2.h"

#include "sync/duzezudaruzi/module/duzezudaruziapp.h"
#include "sync/duzezudaruzi/server/session/enginesession.h"

#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/data.h"
#include "syncmodel/vobject/entry.h"
#include "syncmodel/vobject/objectcodes.h"
#include "syncmodel/vobject/parameters.h"
#include "syncmodel/vobject/propertylist.h"
#include "syncmodel/vobject/valuetext.h"

#include "platform/codepage.h"

#include <QStringList>

namespace duzezudaruzi {
namespace {

using syncmodel::CEntry;
using syncmodel::CvData;
using syncmodel::CvProperty;

constexpr std::uint32_t kPreserveLabelAndAddress = 0x1;
constexpr std::uint32_t kAdrProperty = 0x10;
constexpr std::uint32_t kLabelProperty = 0x20;
// Tested against the client options, while kAdrProperty with the same value 0x10 is tested against
// the vCard properties. The constants here belong to different flag words, so equal values don't
// clash, but a bit must be tested against its own word.
constexpr std::uint32_t kAdjustLineBreaks = 0x10;
constexpr std::uint32_t kTidyProperties = 0x1000;
constexpr std::uint32_t kBareSyncMLReference = 0x40000000;
constexpr std::uint32_t kKeepStreamDelimiters = 0x8;
constexpr std::uint32_t kVoiceOnCell = 0x4000000;
constexpr std::uint32_t kVoiceOnOthers = 0x100000;
constexpr std::uint32_t kInternetOnEmail = 0x200000;
constexpr std::uint32_t kEmailProperty = 0x80;
constexpr std::uint32_t kUrlProperty = 0x80000;
constexpr std::uint32_t kVoiceParameter = 0x10000000;
constexpr std::uint16_t kReverseName = 0x200;
// Names the separator text in the module's string resources. addressToLabel loads it itself for
// line breaks and also passes the number on to ComposeDisplayText.
constexpr int kStringAddressSeparator = 1058;
constexpr int kNameComponents = 5;
constexpr std::int16_t kContacts = 4;

/// Kinds of number that `GetTelType` answers.
constexpr std::int16_t kCellNumber = 32;
constexpr std::int16_t kPagerNumber = 48;
constexpr std::int16_t kVoiceNumber = 80;
constexpr std::int16_t kVideoNumber = 96;
constexpr std::int16_t kCarNumber = 128;
// Zero-based: a vCard ADR holds post office box, extended address, street, locality, region,
// postal code and country, so the street is index 2.
constexpr int kStreetComponent = 2;
constexpr int kAddressComponents = 7;

/// What steers a contact's conversion, read once a call.
struct ContactSettings
{
    // Without an engine session these fields keep their zeros. Then labelsOnly is false, and
    // markNumber reads the zero telephone parameters as no restriction.
    std::uint32_t versitFlags = 0;
    std::uint32_t vCardProperties = 0;
    std::uint32_t vCardTelParameters = 0;
    std::uint16_t runFlags = 0;
    bool trueComposites = false;
    std::uint32_t options = 0;

    /// The phone keeps addresses only as one-text labels.
    bool labelsOnly() const
    {
        // With the preserve bit clear, vCard properties of 0x20 (LABEL alone) give true, while
        // 0x30 (LABEL and ADR) gives false.
        return !(versitFlags & kPreserveLabelAndAddress) && (vCardProperties & kLabelProperty)
               && !(vCardProperties & kAdrProperty);
    }
};

ContactSettings settingsOf(const CSynchApp2& application)
{
    ContactSettings settings;
    settings.options = application.GetClientOptions();
    if (const CSMLEngineSession* session = application.GetEngineSession()) {
        settings.versitFlags = session->m_SynchSetup.GetVersitFlags();
        settings.runFlags = session->m_SynchSetup.GetRunFlags(0);
        settings.trueComposites = session->m_SynchSetup.GetTrueCompositeFields() != 0;
        const syncmodel::CSyncMLSetupAccessor& fields =
            *session->m_SyncMLSetup.GetSetup().GetAccessor();
        settings.vCardProperties = fields.GetVCardProperties();
        settings.vCardTelParameters = fields.GetVCardTelParameters();
    }
    return settings;
}

bool isContact(const CEntry* entry)
{
    // The tests run from left to right, so each pointer is checked before it is used. Callers rely
    // on this and dereference the entry and its data without further checks.
    return entry && entry->GetData() && entry->GetData()->GetCount() > 0
           && entry->GetType() == syncmodel::kVCard;
}

/// A Base64 note's text, decoded and read as UTF-8; null when it decodes to nothing.
std::unique_ptr<CvProperty> decodedNote(const CvProperty& note)
{
    const QByteArray encoded = note.GetValue().toLatin1();
    const syncmodel::CByteStream input(encoded.constData(), int(encoded.size()));
    std::unique_ptr<syncmodel::CByteStream> decoded;
    // Null tells copyFromPhone to keep the note as it came, still encoded and with its parameters.
    if (syncmodel::CBase64EncDec().Decode(&input, decoded) < 1 || !decoded)
        return {};
    QString parameters = note.GetParameters();
    // Both spellings have to go, because the value is now plain text and a reader that still found
    // one would decode it a second time.
    syncmodel::RemoveParam(parameters, u"ENCODING=BASE64"_qs);
    syncmodel::RemoveParam(parameters, u"BASE64"_qs);
    return std::make_unique<CvProperty>(
        note.GetName(), parameters,
        QString::fromUtf8(reinterpret_cast<const char*>(decoded->GetData()), decoded->GetLength()));
}

bool isBase64(const CvProperty& property)
{
    // The encoding may be given as a named parameter or as the bare word, and a result of 0 or
    // more counts as found.
    return syncmodel::FindParam(property.GetParameters(), u"ENCODING=BASE64"_qs) >= 0
           || syncmodel::FindParam(property.GetParameters(), u"BASE64"_qs) >= 0;
}

/// The nickname's name on the PC side, which every engine reads, and the phone's own when it
/// speaks the later vCard's name.
const QString kNickname = u"X-NICKNAME"_qs;
const QString kPhoneNickname = u"NICKNAME"_qs;
/// The names that the property maps may give the nickname on the phone's side.
const QStringList kMappedNicknames{kNickname, u"X-VALTSECONDNAME"_qs};

std::unique_ptr<CvProperty> copyFromPhone(const CvProperty& property)
{
    // A note that cannot be decoded falls through to the plain copy below, so its text is not
    // lost.
    if (property.GetName() == u"NOTE" && isBase64(property)) {
        if (auto decoded = decodedNote(property))
            return decoded;
    }
    QString value = property.GetValue();
    if (property.GetName() == u"X-CLASS")
        value = value.toUpper();
    const QString name = property.GetName() == kPhoneNickname ? kNickname : property.GetName();
    return std::make_unique<CvProperty>(name, property.GetParameters(), value);
}

/// A nickname under the name that the phone named, when its device information names NICKNAME
/// and not the name that the PC side or the maps gave it.
void nicknameForPhone(CvProperty& property, const CSynchApp2& application)
{
    if (!kMappedNicknames.contains(property.GetName())
        || application.IsPropertyListed(property.GetName(), kContacts)
        || !application.IsPropertyListed(kPhoneNickname, kContacts))
        return;
    property.SetName(kPhoneNickname);
}

void adjustLineBreaks(CvProperty& property)
{
    static const QStringList kTextProperties{u"N"_qs,     u"FN"_qs,   u"ADR"_qs, u"LABEL"_qs,
                                             u"TITLE"_qs, u"NOTE"_qs, u"ORG"_qs, u"X-NICKNAME"_qs};
    if (!kTextProperties.contains(property.GetName()))
        return;
    QString value = property.GetValue();
    // Two steps keep existing pairs intact. Replacing LF alone would turn "a\r\nb" into
    // "a\r\r\nb"; with every pair first reduced to LF, both "a\nb" and "a\r\nb" end as "a\r\nb". A
    // CR without LF is left alone.
    value.replace(u"\r\n"_qs, u"\n"_qs);
    value.replace(u"\n"_qs, u"\r\n"_qs);
    property.SetValue(value);
}

/// A label as the street of an address of seven components.
void labelToAddress(CvProperty& label)
{
    // An empty label keeps its name LABEL and gets no address made from it.
    if (label.GetValue().isEmpty())
        return;
    syncmodel::CvCompoundValue address(kAddressComponents, true);
    for (int i = 0; i < kAddressComponents; ++i)
        address.SetComponent(i, i == kStreetComponent ? label.GetValue() : QString());
    QString value;
    address.Join(value, true);
    // Starting from an empty text means that just the encoding parameters copied here reach the
    // new ADR; the label's others are dropped.
    QString parameters;
    syncmodel::CopyEncodingParameters(parameters, label.GetParameters());
    label.SetName(u"ADR"_qs);
    label.SetParameters(parameters);
    label.SetValue(value);
}

void dropTransferParameters(CvProperty& property, std::uint32_t options)
{
    QString parameters = property.GetParameters();
    if (property.GetName() == u"TEL" && syncmodel::IsVoiceTel(&property))
        syncmodel::RemoveParam(parameters, u"VOICE"_qs);
    else if (property.GetName() == u"EMAIL")
        syncmodel::RemoveParam(parameters, u"INTERNET"_qs);
    // Only the word is cut out and the number after it stays: "X-SYNCMLREF=2" becomes "2", and
    // with the bare option "X-SYNCMLREF2" becomes "2". Without that option, a reference lacking
    // the equals sign is left as it is.
    if (parameters.contains(u"X-SYNCMLREF"_qs)) {
        // The phone's reference number is the property's position among its repeats.
        parameters.remove((options & kBareSyncMLReference) ? u"X-SYNCMLREF"_qs
                                                           : u"X-SYNCMLREF="_qs);
    }
    property.SetParameters(parameters);
}

/// An address as the one-line label of a phone that keeps only labels.
void addressToLabel(CvProperty& address, const ContactSettings& settings)
{
    const QString separator = module().string(kStringAddressSeparator);
    QString value = address.GetValue();
    // A CR LF inside a component would break the one-line label, so it becomes the separator, or a
    // comma and a space when the module has no text for it. This has to happen before the value is
    // split into components.
    value.replace(u"\r\n"_qs, separator.isEmpty() ? u", "_qs : separator);
    const syncmodel::CvCompoundValue parts(kAddressComponents, true, &value);
    QString label;
    syncmodel::ComposeDisplayText(parts, label, syncmodel::kDisplayAddress, settings.runFlags,
                                  kStringAddressSeparator, module().resources());
    // Read before the name, parameters and value are replaced and put back as the last step, so
    // the label keeps the address's position among its repeats.
    const std::int16_t position = syncmodel::GetPositionIndex(address);
    QString parameters;
    syncmodel::CopyEncodingParameters(parameters, address.GetParameters());
    address.SetName(u"LABEL"_qs);
    address.SetParameters(parameters);
    address.SetValue(label);
    syncmodel::SetPositionIndex(address, position);
}

/// Only the family and given names, for a phone that shows names reversed.
void familyAndGivenName(CvProperty& name, const ContactSettings& settings)
{
    const QString value = name.GetValue();
    const syncmodel::CvCompoundValue parts(kNameComponents, settings.trueComposites, &value);
    syncmodel::CvCompoundValue kept(kNameComponents, true);
    for (int i = 0; i < kNameComponents; ++i) {
        QString text;
        // N starts with family and given name, so indexes 0 and 1 are kept and the other three are
        // set empty: from "Doe;John;Q;Dr.;" only Doe and John remain. A component that cannot be
        // read becomes empty as well.
        const bool present = i < 2 && parts.GetComponent(i, text);
        kept.SetComponent(i, present ? text : QString());
    }
    QString joined;
    kept.Join(joined, true);
    name.SetValue(joined);
}

/// A value the phone takes only in 7-bit ASCII.
void asciiOnly(CvProperty& property)
{
    QString value = platform::fromSystemCodePage(platform::toSystemCodePage(property.GetValue()));
    // Runs after the trip through the system code page, so it judges what that page made of each
    // character. An "é" (U+00E9) that comes back unchanged is removed, not replaced by "e".
    value.removeIf([](QChar c) { return c.unicode() > 0x7F; });
    property.SetValue(value);
    QString parameters = property.GetParameters();
    // With nothing above 0x7F left in the value, the character set no longer needs to be declared.
    syncmodel::RemoveParam(parameters, u"CHARSET=UTF-8"_qs);
    property.SetParameters(parameters);
}

void shapeForPhone(CvProperty& property, const ContactSettings& settings)
{
    const QString& name = property.GetName();
    // The two options exclude each other here: when line breaks are adjusted, empty names and
    // addresses are not filled, even if the tidy bit is set too.
    if (settings.options & kAdjustLineBreaks) {
        if (name == u"ADR" && settings.labelsOnly())
            addressToLabel(property, settings);
        else if (name == u"N" && (settings.runFlags & kReverseName))
            familyAndGivenName(property, settings);
        else if ((name == u"EMAIL" && (settings.vCardProperties & kEmailProperty))
                 || (name == u"URL" && (settings.vCardProperties & kUrlProperty)))
            asciiOnly(property);
    } else if (settings.options & kTidyProperties) {
        // Four semicolons separate the five empty components of N, and six separate the seven of
        // ADR.
        if (name == u"N" && property.GetValue().isEmpty())
            property.SetValue(u";;;;"_qs);
        else if (name == u"ADR" && property.GetValue().isEmpty())
            property.SetValue(u";;;;;;"_qs);
    }
}

void markNumber(CvProperty& property, const ContactSettings& settings)
{
    // Zero means that nothing is known of the phone's TEL parameters, and VOICE is then allowed. A
    // nonzero value without the voice bit forbids it for every TEL.
    const bool voiceKnown =
        settings.vCardTelParameters == 0 || (settings.vCardTelParameters & kVoiceParameter);
    QString parameters = property.GetParameters();
    if (voiceKnown && property.GetName() == u"TEL") {
        // Cell numbers and the other four kinds have separate options, so a phone may want VOICE
        // on one group and not on the other. A type outside these five is never marked.
        // dropTransferParameters removes these marks on the way back.
        const std::int16_t type = syncmodel::GetTelType(parameters);
        const bool cell = type == kCellNumber && (settings.options & kVoiceOnCell);
        const bool other = (type == kPagerNumber || type == kVoiceNumber || type == kVideoNumber
                            || type == kCarNumber)
                           && (settings.options & kVoiceOnOthers);
        if (cell || other)
            syncmodel::AddParameter(parameters, u"VOICE"_qs);
    } else if (property.GetName() == u"EMAIL" && (settings.options & kInternetOnEmail)) {
        syncmodel::AddParameter(parameters, u"INTERNET"_qs);
    }
    property.SetParameters(parameters);
}

/// Adds a property that the phone takes, within its limits; where it goes, each kind of it that
/// the phone leaves out is named.
void addWithKindsKept(CSynchApp2& application, CvData& data, std::unique_ptr<CvProperty> property,
                      const QString& parameters)
{
    // A copy, because the property is moved away below while its name is still needed for the
    // note.
    const QString name = property->GetName();
    const auto kinds = application.KindsKept(name, parameters, kContacts);
    // The count tells whether the property went in. When the limits keep it out, the count doesn't
    // grow and no kinds are noted as left out.
    const int before = data.GetCount();
    application.AddPropertyWithLimits(&data, std::move(property));
    if (data.GetCount() > before)
        application.NoteKindsLeftOut(name, kinds);
}

} // namespace

std::unique_ptr<CEntry> EmptyCopyWithUid(const CEntry& entry)
{
    auto copy = std::make_unique<CEntry>(entry.GetAction(), entry.GetType());
    if (const CvProperty* uid = entry.GetUid()) {
        // Relies on a new record having a UID property already; only its parameters and value are
        // filled. When the source has none, the new one stays as it was made.
        copy->GetUid()->SetParameters(uid->GetParameters());
        copy->GetUid()->SetValue(uid->GetValue());
    }
    return copy;
}

std::unique_ptr<CEntry> EmptyCopyWithPhoneUid(const CEntry& entry)
{
    auto copy = std::make_unique<CEntry>(entry.GetAction(), entry.GetType());
    // The record must have data, which NormaliseContactToPhone makes sure of through isContact. An
    // X-VOSSA-ORIGUID wins even with an empty value, whereas the record's own UID is copied only
    // when it isn't empty.
    if (const CvProperty* first = entry.GetData()->Find(u"X-VOSSA-ORIGUID"_qs)) {
        copy->GetUid()->SetParameters(first->GetParameters());
        copy->GetUid()->SetValue(first->GetValue());
    } else if (entry.GetUid() && !entry.GetUid()->GetValue().isEmpty()) {
        copy->GetUid()->SetParameters(entry.GetUid()->GetParameters());
        copy->GetUid()->SetValue(entry.GetUid()->GetValue());
    }
    return copy;
}

std::unique_ptr<CEntry> NormaliseContactToPhone(const CEntry* entry, CSynchApp2& application)
{
    if (!isContact(entry))
        return {};
    const ContactSettings settings = settingsOf(application);
    auto copy = EmptyCopyWithPhoneUid(*entry);
    const CvData& source = *entry->GetData();

    for (int i = 0; i < source.GetCount(); ++i) {
        const CvProperty& original = *source.GetAt(i);
        auto property = std::make_unique<CvProperty>(original.GetName(), original.GetParameters(),
                                                     original.GetValue());
        // Shaping and renaming come before the question below, so the phone is asked about the
        // name it will really get: LABEL for a converted ADR, NICKNAME for a renamed nickname.
        shapeForPhone(*property, settings);
        markNumber(*property, settings);
        nicknameForPhone(*property, application);
        // The question is put without the transfer parameters, so a mark added just above cannot
        // decide whether the property is taken.
        const QString plain = syncmodel::StripTransferParameters(*property);
        if (application.IsPropertyTaken(property->GetName(), plain, kContacts))
            addWithKindsKept(application, *copy->GetData(), std::move(property), plain);
        else
            application.NoteNotHeld(*property, plain, kContacts);
    }

    CvData& data = *copy->GetData();
    // Either bit stops the tidying here. On the way from the phone the tidy bit has the opposite
    // effect and switches it on.
    if (!(settings.options & (kTidyProperties | kKeepStreamDelimiters)))
        syncmodel::TidyPropertyList(data);
    // Tested before EnsureNameProperty, so that the decision rests on what the phone took and not
    // on a name added afterwards.
    if (data.GetCount() == 0)
        return {};
    syncmodel::EnsureNameProperty(data);
    syncmodel::StripPositionIndexes(&data);
    return copy;
}

std::unique_ptr<CEntry> NormaliseContactFromPhone(const CEntry* entry,
                                                  const CSynchApp2& application)
{
    if (!isContact(entry))
        return {};
    const ContactSettings settings = settingsOf(application);
    // Keeps the record's own UID, with no look at X-VOSSA-ORIGUID as on the way to the phone.
    auto copy = EmptyCopyWithUid(*entry);
    CvData& data = *copy->GetData();

    const CvData& source = *entry->GetData();
    for (int i = 0; i < source.GetCount(); ++i) {
        const CvProperty& property = *source.GetAt(i);
        if (property.GetName() != u"REV")
            data.AddProperty(copyFromPhone(property));
    }

    // This pass changes names, parameters and values but adds and removes nothing, so the indexes
    // stay valid.
    for (int i = 0; i < data.GetCount(); ++i) {
        CvProperty& property = *data.GetAt(i);
        if (settings.options & kAdjustLineBreaks) {
            adjustLineBreaks(property);
            if (property.GetName() == u"LABEL" && settings.labelsOnly())
                labelToAddress(property);
        }
        dropTransferParameters(property, settings.options);
    }

    if (settings.options & kTidyProperties)
        syncmodel::TidyPropertyList(data);
    syncmodel::UseShortQuotedPrintable(data);
    syncmodel::NumberRepeatedProperties(data, false);
    // Has to follow every change to the properties, or the hash would not match the record that is
    // returned. A card that held only REV still gives a record here, not null.
    data.UpdateHash();
    return copy;
}

} // namespace duzezudaruzi
