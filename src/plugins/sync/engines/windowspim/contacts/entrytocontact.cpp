// A vCard 2.1 entry written into a contact of the store.

#include "sync/engines/windowspim/engine/synchapp.h"

#include "contactelements.h"
#include "contacthelper.h"

#include "platform/utf16.h"
#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/datetime/isodate.h"
#include "syncmodel/text/textconversion.h"
#include "syncmodel/vobject/compoundvalue.h"
#include "syncmodel/vobject/parameters.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <vector>

namespace windowspim {

using namespace syncmodel;
using namespace wincontacts;

namespace {

/// What the stored formatted name was made of, which decides whether a change rebuilds it.
enum class FileAsSource { Unknown, Company, Nickname, FamilyFirst, FamilyComma };

QString joinParts(std::initializer_list<const QString*> parts)
{
    QStringList words;
    for (const QString* part : parts) {
        if (!part->isEmpty())
            words << *part;
    }
    return words.join(u' ');
}

/// The names and texts that the formatted name is built from.
struct NameState
{
    QString family, given, middle, company, nickname;
    bool nameDone = false, orgDone = false, nicknameDone = false;
    bool anyName() const { return !family.isEmpty() || !given.isEmpty() || !middle.isEmpty(); }
    QString givenFirst() const { return joinParts({&given, &middle, &family}); }
    QString familyFirst() const { return joinParts({&family, &given, &middle}); }
};

/// The parts of N, in N's order, as the Name element names them.
constexpr std::array<const char16_t*, 5> kNameParts = {u"/FamilyName", u"/GivenName",
                                                       u"/MiddleName", u"/Title", u"/Suffix"};

struct StoredNames
{
    QString family, given, middle, title, suffix, formatted, nickname, company;
    bool anyName() const { return !family.isEmpty() || !given.isEmpty() || !middle.isEmpty(); }
    /// The stored part of N at `field`.
    const QString& part(std::size_t field) const
    {
        const std::array<const QString*, kNameParts.size()> parts = {&family, &given, &middle,
                                                                     &title, &suffix};
        return *parts[field];
    }
};

FileAsSource classify(const StoredNames& stored)
{
    const QString& text = stored.formatted;
    if (text.isEmpty())
        return FileAsSource::Unknown;
    if (!stored.company.isEmpty() && text == stored.company)
        return FileAsSource::Company;
    if (!stored.nickname.isEmpty() && text == stored.nickname)
        return FileAsSource::Nickname;
    if (!stored.anyName() || stored.family.isEmpty())
        return FileAsSource::Unknown;
    if (text.contains(u','))
        return text.section(u',', 0, 0) == stored.family ? FileAsSource::FamilyComma
                                                         : FileAsSource::Unknown;
    if (text.contains(u' '))
        return text.section(u' ', 0, 0) == stored.family ? FileAsSource::FamilyFirst
                                                         : FileAsSource::Unknown;
    return FileAsSource::Unknown;
}

QString rebuilt(FileAsSource source, const NameState& state)
{
    const QString company = state.orgDone ? state.company : QString();
    const QString nickname = state.nicknameDone ? state.nickname : QString();
    const QString names = source == FileAsSource::FamilyFirst || source == FileAsSource::FamilyComma
                              ? state.familyFirst()
                              : state.givenFirst();
    const QString byName = state.anyName() ? names : QString();
    const std::vector<QString> order =
        source == FileAsSource::Nickname  ? std::vector<QString>{nickname, byName, company}
        : source == FileAsSource::Company ? std::vector<QString>{company, byName, nickname}
                                          : std::vector<QString>{byName, company, nickname};
    for (const QString& text : order) {
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString storedFallback(const StoredNames& stored, const NameState& state)
{
    if (stored.anyName() && !state.nameDone)
        return joinParts({&stored.given, &stored.middle, &stored.family});
    if (!stored.company.isEmpty() && !state.orgDone)
        return stored.company;
    if (!stored.nickname.isEmpty() && !state.nicknameDone)
        return stored.nickname;
    return {};
}

/// Properties that a contact holds any number of, each kind in order of its place.
bool isNumbered(const QString& name)
{
    return name == u"EMAIL" || name == u"TEL" || name == u"URL" || name == u"ADR"
           || name == u"IMPP";
}

/// The numbered properties of each name in ascending index order, the others where they were:
/// a value at a place that the contact lacks takes the next new element, so that the second
/// must come before the third.
void sortByPlace(CvData& data)
{
    CvPropertyArray& list = data.Properties();
    for (int index = 0; index < list.GetSize(); ++index) {
        CvProperty* property = list.GetAt(index);
        if (!isNumbered(property->GetName()))
            continue;
        const int ownIndex = GetPositionIndex(*property);
        for (int earlier = 0; earlier < index; ++earlier) {
            const CvProperty* other = list.GetAt(earlier);
            if (other->GetName() == property->GetName() && GetPositionIndex(*other) > ownIndex) {
                list.InsertAt(earlier, list.TakeAt(index));
                break;
            }
        }
    }
    data.UpdateHash();
}

/// The element of a row: the one at `place` of those with the labels, else a new one that was
/// given the labels; empty when the row cannot be written.
/// The element at `place` of the names, or a new one with the labels when there are fewer.
QString elementAt(IContactProperties* properties, const QString& collection,
                  const QStringList& labels, const QStringList& names, int place)
{
    if (place < names.size())
        return names.at(place);
    QString element;
    if (failed(CContactHelper().CreateArrayNode(properties, collection, element)))
        return {};
    std::vector<const char16_t*> texts;
    for (const QString& label : labels)
        texts.push_back(platform::utf16Of(label));
    if (failed(properties->SetLabels(platform::utf16Of(element), 0, std::uint32_t(texts.size()),
                                     texts.data())))
        return {};
    return element;
}

QString rowElement(IContactProperties* properties, const QString& collection,
                   const QStringList& labels, int place)
{
    HRESULT listed = S_OK;
    const QStringList names = ElementNames(properties, collection, labels, &listed);
    if (failed(listed))
        return {};
    return elementAt(properties, collection, labels, names, place);
}

/// A number of no kind, preferred or not: of the elements with the labels, those with none of
/// the kinds' labels, which stay their kind's. A new element only for a number to keep: clearing
/// one that the contact lacks writes nothing.
QString numberElement(IContactProperties* properties, const QStringList& labels, int place,
                      const QString& value)
{
    const QString collection = u"PhoneNumberCollection"_qs;
    QStringList others = {kBusinessLabel, kPersonalLabel};
    if (!labels.contains(kPreferredLabel))
        others << kPreferredLabel;
    HRESULT listed = S_OK;
    const QStringList names = ElementsWithout(properties, collection, labels, others, &listed);
    if (failed(listed))
        return {};
    if (place >= names.size() && value.isEmpty())
        return {};
    return elementAt(properties, collection, labels, names, place);
}

/// The element of a number of a kind at `place`: of those with the labels, the ones with none of
/// the others. A new one only for a number to keep.
QString kindNumberElement(IContactProperties* properties, const QStringList& labels,
                          const QStringList& others, int place, const QString& value)
{
    const QString collection = u"PhoneNumberCollection"_qs;
    HRESULT listed = S_OK;
    const QStringList names = ElementsWithout(properties, collection, labels, others, &listed);
    if (value.isEmpty())
        return place < names.size() ? names.at(place) : QString();
    if (failed(listed))
        return {};
    return elementAt(properties, collection, labels, names, place);
}

/// The labels of a number of a kind and location, and those that its elements must not have.
struct TelRow
{
    std::int16_t kind;
    std::int16_t location;
    std::initializer_list<const char16_t*> labels;
    std::initializer_list<const char16_t*> without = {};
};

const std::array<TelRow, 11> kTelRows = {{
    {kTelFax, kLocationWork, {u"Business", u"Fax"}},
    {kTelFax, kLocationHome, {u"Personal", u"Fax"}},
    {kTelCell, kLocationNone, {u"Cellular"}, {u"Business", u"Personal"}},
    {kTelCell, kLocationWork, {u"Business", u"Cellular"}},
    {kTelCell, kLocationHome, {u"Personal", u"Cellular"}},
    {kTelPager, kLocationNone, {u"Pager"}},
    {kTelVoice, kLocationWork, {u"Business", u"Voice"}},
    {kTelVoice, kLocationHome, {u"Personal", u"Voice"}},
    {kTelCar, kLocationNone, {u"Car"}},
    {kTelVideo, kLocationNone, {u"Video"}},
    // A data number, whose kind is none of a voice number's: only a modem has a label.
    {kTelOther, kLocationNone, {u"Modem"}},
}};

/// Whether a number of the data kind is a modem's, the one of them that a contact labels.
bool isModem(const QString& parameters)
{
    return FindParam(SplitTypeParameters(parameters), u"MODEM"_qs) >= 0;
}

/// The label of an address's or URL's element: "Business" for WORK, "Personal" for HOME.
QString locationLabel(std::int16_t location)
{
    return location == kLocationWork ? u"Business"_qs : u"Personal"_qs;
}

/// A contact's date: "%Y-%m-%dT%H:%M:%S".
QString storedDateText(const CDateTime& date)
{
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.GetYear(), date.GetMonth(),
                             date.GetDay(), date.GetHour(), date.GetMinute(), date.GetSecond());
}

QStringList labelsOf(std::initializer_list<const char16_t*> labels)
{
    QStringList list;
    for (const char16_t* label : labels)
        list << QString::fromUtf16(label);
    return list;
}

} // namespace

HRESULT CSynchApp::WriteContactAddress(IContactProperties* properties, const QString& element,
                                       const QString& value)
{
    if (!properties)
        return E_POINTER;
    const CvCompoundValue address(7, mainSettings().GetTrueCompositeFields() != 0, &value);
    HRESULT last = S_OK;
    for (const auto& [field, part] : kAddressParts) {
        QString text;
        if (address.GetComponent(field, text))
            last = CContactHelper().SetStringProperty(
                properties, element + QString::fromUtf16(part), text, true);
    }
    return last;
}

namespace {

/// One entry being written into one contact: where its names go, and what decides whether the
/// formatted name is built anew.
struct ContactWrite
{
    IContactProperties* properties = nullptr;
    CContactHelper helper;
    bool keepEmpty = false;
    QString name;          ///< the first Name element
    QString firstPosition; ///< the first Position element
    FileAsSource source = FileAsSource::Unknown;
    bool rebuild = false;
    NameState state;
    /// The contact's names before the write; empty for a new contact.
    StoredNames stored;

    void set(const QString& path, const QString& text)
    {
        helper.SetStringProperty(properties, path, text, true);
    }
};

/// The stored names of a contact that is replaced.
StoredNames readStoredNames(ContactWrite& write)
{
    const auto read = [&](const QString& path) {
        QString text;
        write.helper.GetStringProperty(write.properties, path, text);
        return text;
    };
    StoredNames stored;
    stored.family = read(write.name + QString::fromUtf16(kNameParts[0]));
    stored.given = read(write.name + QString::fromUtf16(kNameParts[1]));
    stored.middle = read(write.name + QString::fromUtf16(kNameParts[2]));
    stored.title = read(write.name + QString::fromUtf16(kNameParts[3]));
    stored.suffix = read(write.name + QString::fromUtf16(kNameParts[4]));
    stored.formatted = read(write.name + u"/FormattedName"_qs);
    stored.nickname = read(write.name + u"/NickName"_qs);
    const QString business = FirstElement(write.properties, kPositionCollection, {u"Business"_qs});
    if (!business.isEmpty())
        stored.company = read(business + u"/Company"_qs);
    return stored;
}

void writeName(ContactWrite& write, const QString& value)
{
    const CvCompoundValue n(int(kNameParts.size()), write.keepEmpty, &value);
    const std::array<QString*, 3> names = {&write.state.family, &write.state.given,
                                           &write.state.middle};
    bool changed = false;
    for (std::size_t field = 0; field < kNameParts.size(); ++field) {
        QString text;
        if (!n.GetComponent(int(field), text))
            continue;
        changed = changed || text != write.stored.part(field);
        write.set(write.name + QString::fromUtf16(kNameParts[field]), text);
        if (field < names.size())
            *names[field] = text;
    }
    write.state.nameDone = true;
    // A formatted name that the contact's user typed stays for as long as the name it stands for.
    if (!changed && !write.stored.formatted.isEmpty())
        return;
    if (write.source == FileAsSource::Unknown || write.source == FileAsSource::FamilyFirst
        || write.source == FileAsSource::FamilyComma)
        write.rebuild = true;
}

/// ORG and TITLE, which share the business position.
void writeOrganisation(ContactWrite& write, const QString& propertyName, const QString& value)
{
    const QString element = rowElement(write.properties, kPositionCollection, {u"Business"_qs}, 0);
    if (element.isEmpty())
        return;
    if (propertyName == u"TITLE") {
        write.set(element + u"/JobTitle"_qs, value);
        return;
    }
    const CvCompoundValue org(2, write.keepEmpty, &value);
    QString text;
    if (org.GetComponent(0, text)) {
        write.set(element + u"/Company"_qs, text);
        write.state.company = text;
        write.state.orgDone = true;
        if (write.source == FileAsSource::Company)
            write.rebuild = true;
    }
    if (org.GetComponent(1, text))
        write.set(element + u"/Department"_qs, text);
}

bool isPreferred(const QString& parameters)
{
    return FindParam(SplitTypeParameters(parameters), u"PREF"_qs) >= 0;
}

/// A number of no kind: its parameters are at most VOICE, PREF and its place, so that one of a
/// kind the contact has no label for, such as an assistant's, is not taken for it.
bool isOfNoKind(const QString& parameters)
{
    const QStringList tokens = SplitTypeParameters(parameters).split(u';', Qt::SkipEmptyParts);
    return std::all_of(tokens.begin(), tokens.end(), [](const QString& token) {
        return token.compare(u"VOICE"_qs, Qt::CaseInsensitive) == 0
               || token.compare(u"PREF"_qs, Qt::CaseInsensitive) == 0 || token.front().isDigit();
    });
}

/// The labels of the elements that a number of no kind is kept among, preferred or not; empty for
/// a number of a kind.
QStringList noKindLabels(const QString& parameters)
{
    if (GetTelType(parameters) != kTelVoice || GetLocationType(parameters) != kLocationNone
        || !isOfNoKind(parameters))
        return {};
    return isPreferred(parameters) ? kPreferredNumberLabels : QStringList{kVoiceLabel};
}

/// The row of a number of a kind; none for one of no kind or of a kind the contact has no label
/// for.
const TelRow* telRowOf(const QString& parameters)
{
    const std::int16_t kind = GetTelType(parameters);
    if (kind == kTelOther && !isModem(parameters))
        return nullptr;
    const std::int16_t location = GetLocationType(parameters);
    for (const TelRow& row : kTelRows) {
        if (row.kind == kind && row.location == location)
            return &row;
    }
    return nullptr;
}

void writeTelephone(ContactWrite& write, const QString& parameters, int index, const QString& value)
{
    QString element;
    if (const QStringList labels = noKindLabels(parameters); !labels.isEmpty()) {
        element = numberElement(write.properties, labels, index - 1, value);
    } else if (const TelRow* row = telRowOf(parameters)) {
        element = kindNumberElement(write.properties, labelsOf(row->labels), labelsOf(row->without),
                                    index - 1, value);
    }
    if (!element.isEmpty())
        write.set(element + u"/Number"_qs, value);
}

/// The elements that a number is kept among, as a key: those of its kind's labels; empty for a
/// number that the contact keeps none of.
QString numberKind(const QString& parameters)
{
    if (const QStringList labels = noKindLabels(parameters); !labels.isEmpty())
        return labels.join(u',');
    if (const TelRow* row = telRowOf(parameters))
        return labelsOf(row->labels).join(u',') + u'-' + labelsOf(row->without).join(u',');
    return {};
}

/// The general address or URL at `place`: of the elements labelled neither "Business" nor
/// "Personal", the preferred one first; a new one without labels when there are fewer and there
/// is a value to keep. Empty when none may be written.
QString generalElement(ContactWrite& write, const QString& collection, int place,
                       const QString& value)
{
    HRESULT listed = S_OK;
    const QStringList general = GeneralElements(write.properties, collection, &listed);
    if (failed(listed) && (listed != E_INVALIDARG || value.isEmpty()))
        return {};
    if (place < general.size())
        return general.at(place);
    if (value.isEmpty())
        return {};
    QString created;
    write.helper.CreateArrayNode(write.properties, collection, created);
    return created;
}

/// The element that an EMAIL, URL or ADR of that location and index is kept in: the general ones
/// for none, those labelled "Business" for WORK and "Personal" for HOME.
QString kindElement(ContactWrite& write, const QString& collection, const QString& parameters,
                    int index, const QString& value)
{
    const std::int16_t location = GetLocationType(parameters);
    if (location == kLocationNone)
        return generalElement(write, collection, index - 1, value);
    return rowElement(write.properties, collection, {locationLabel(location)}, index - 1);
}

void writeEmail(ContactWrite& write, const QString& parameters, int index, const QString& value)
{
    const QString target = kindElement(write, kEmailCollection, parameters, index, value);
    if (!target.isEmpty())
        write.set(target + kAddressPart, value);
}

void writeUrl(ContactWrite& write, const QString& parameters, int index, const QString& value)
{
    const QString target = kindElement(write, kUrlCollection, parameters, index, value);
    if (!target.isEmpty())
        write.set(target + u"/Value"_qs, value);
}

/// The instant-messaging address at the index's place among all of the contact's, whatever their
/// labels and service, which stay as they were; a new element without labels where the contact
/// has fewer.
void writeInstantMessaging(ContactWrite& write, int index, const QString& value)
{
    const QStringList elements = EveryElement(write.properties, kInstantMessagingCollection);
    QString target = index - 1 < elements.size() ? elements.at(index - 1) : QString();
    if (target.isEmpty() && !value.isEmpty())
        write.helper.CreateArrayNode(write.properties, kInstantMessagingCollection, target);
    if (!target.isEmpty())
        write.set(target + kValuePart, value);
}

/// The elements that a numbered property's place counts among, as a key: a number's kind, an
/// address's, e-mail address's or URL's location, every instant-messaging address; empty for one
/// that the contact does not keep.
QString placeKind(const CvProperty& property)
{
    const QString& name = property.GetName();
    if (name == u"TEL") {
        const QString kind = numberKind(property.GetParameters());
        return kind.isEmpty() ? QString() : name + u'/' + kind;
    }
    if (name == u"IMPP")
        return name;
    if (isNumbered(name))
        return name + u'/' + QString::number(GetLocationType(property.GetParameters()));
    return {};
}

/// Gives each value whose place an earlier value of its kind takes the first place of that kind
/// that no value of the entry names. A card numbers its repeated values by their spelling, so
/// that two of one kind spelled differently, a business fax as FAX;WORK and as WORK;FAX, both
/// come as the first: each is kept in a place of its own.
void placeEachValueOfItsKind(CvData& data)
{
    std::map<QString, std::set<int>> named;
    for (const auto& property : data.Properties()) {
        const QString kind = placeKind(*property);
        if (!kind.isEmpty())
            named[kind].insert(GetPositionIndex(*property));
    }
    std::map<QString, std::set<int>> taken;
    for (const auto& property : data.Properties()) {
        const QString kind = placeKind(*property);
        if (kind.isEmpty() || taken[kind].insert(GetPositionIndex(*property)).second)
            continue;
        int free = 1;
        while (named[kind].contains(free))
            ++free;
        named[kind].insert(free);
        taken[kind].insert(free);
        SetPositionIndex(*property, std::int16_t(free));
    }
    data.UpdateHash();
}

/// BDAY and X-ANNIVERSARY; an empty value clears the date.
void writeDate(ContactWrite& write, const QString& propertyName, const QString& value)
{
    const QString label = propertyName == u"BDAY" ? u"wab:Birthday"_qs : u"wab:Anniversary"_qs;
    const QString element = rowElement(write.properties, u"DateCollection"_qs, {label}, 0);
    if (element.isEmpty())
        return;
    if (value.isEmpty()) {
        write.set(element + u"/Value"_qs, QString());
        return;
    }
    const CDateTime date = ReadDate(BasicIsoDateText(value));
    if (date.IsValid())
        write.set(element + u"/Value"_qs, storedDateText(date));
}

/// X-CHILDREN, a comma-separated list, kept as the address book's packed string list.
void writeChildren(ContactWrite& write, const QString& value)
{
    const QString path = u"[MSWABMAPI]PropTag0x3A58101F"_qs;
    if (value.isEmpty()) {
        write.properties->DeleteProperty(platform::utf16Of(path), 0);
        return;
    }
    QStringList pieces;
    for (const QString& piece : value.split(u','))
        pieces << piece.trimmed();
    QByteArray packed;
    if (succeeded(CSynchApp::PackStringList(&pieces, packed)) && !packed.isEmpty())
        write.helper.SetBinaryProperty(write.properties, path, u"binary/x-ms-wab-mapi"_qs, packed);
}

void writeNickname(ContactWrite& write, const QString& value)
{
    write.set(write.name + u"/NickName"_qs, value);
    write.state.nickname = value;
    write.state.nicknameDone = true;
    if (write.source == FileAsSource::Nickname)
        write.rebuild = true;
}

/// The content type of a picture by its first bytes; a bitmap where they name no other format.
QString pictureContentType(const QByteArray& bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return u"image/png"_qs;
    if (bytes.startsWith("GIF8"))
        return u"image/gif"_qs;
    if (bytes.startsWith("\xFF\xD8"))
        return u"image/jpeg"_qs;
    return u"image/bmp"_qs;
}

/// A BASE64 PHOTO becomes the user tile, labelled by its format; an empty one removes it.
void writePhoto(ContactWrite& write, const QString& parameters, const QString& value)
{
    if (FindParam(parameters, u"BASE64"_qs) == 0)
        return;
    IContactProperties* properties = write.properties;
    const QString element =
        value.isEmpty() ? FirstElement(properties, u"PhotoCollection"_qs, {u"UserTile"_qs})
                        : rowElement(properties, u"PhotoCollection"_qs, {u"UserTile"_qs}, 0);
    if (element.isEmpty())
        return;
    properties->DeleteProperty(platform::utf16Of(element + u"/Url"_qs), 0);
    if (value.isEmpty()) {
        properties->DeleteProperty(platform::utf16Of(element + u"/Value"_qs), 0);
        return;
    }
    const CByteStream text(value.toLatin1());
    std::unique_ptr<CByteStream> bytes;
    if (CBase64EncDec().Decode(&text, bytes) > 0 && bytes)
        write.helper.SetBinaryProperty(properties, element + u"/Value"_qs,
                                       pictureContentType(bytes->bytes()), bytes->bytes());
}

} // namespace

HRESULT CSynchApp::EntryToContact(IContact* contact, CEntry* entry, QString& formattedName,
                                  std::int16_t action)
{
    if (!contact || !entry)
        return E_POINTER;
    ContactWrite write;
    write.properties = PropertiesOf(contact);
    if (!write.properties)
        return E_NOTIMPL;
    IContactProperties* properties = write.properties;
    write.keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    write.name = FirstNumberedElement(kNameCollection, u"/Name"_qs);
    write.firstPosition = FirstNumberedElement(kPositionCollection, u"/Position"_qs);
    write.rebuild = action == kSynchAppAdd;

    formattedName.clear();
    if (action == kSynchAppReplace) {
        write.stored = readStoredNames(write);
        formattedName = write.stored.formatted;
        write.source = classify(write.stored);
    }

    placeEachValueOfItsKind(*entry->GetData());
    sortByPlace(*entry->GetData());
    for (const auto& property : entry->GetData()->Properties()) {
        const QString& propertyName = property->GetName();
        const QString& parameters = property->GetParameters();
        const QString& value = property->GetValue();
        const int index = GetPositionIndex(*property);

        if (propertyName == u"N" && index == 1) {
            writeName(write, value);
        } else if ((propertyName == u"ORG" || propertyName == u"TITLE") && index == 1) {
            writeOrganisation(write, propertyName, value);
        } else if (propertyName == u"ADR") {
            const QString element =
                kindElement(write, u"PhysicalAddressCollection"_qs, parameters, index, value);
            if (!element.isEmpty())
                WriteContactAddress(properties, element, value);
        } else if (propertyName == u"TEL") {
            writeTelephone(write, parameters, index, value);
        } else if (propertyName == u"EMAIL") {
            writeEmail(write, parameters, index, value);
        } else if (propertyName == u"URL") {
            writeUrl(write, parameters, index, value);
        } else if (propertyName == u"IMPP") {
            writeInstantMessaging(write, index, value);
        } else if ((propertyName == u"BDAY" || propertyName == u"X-ANNIVERSARY") && index == 1) {
            writeDate(write, propertyName, value);
        } else if (propertyName == u"NOTE" && index == 1) {
            QString text = value;
            ReplaceLineSeparators(text);
            write.set(u"Notes"_qs, text);
        } else if (propertyName == u"X-SPOUSE" && index == 1) {
            const QString element =
                rowElement(properties, u"PersonCollection"_qs, {u"wab:Spouse"_qs}, 0);
            if (!element.isEmpty())
                write.set(element + u"/FormattedName"_qs, value);
        } else if (propertyName == u"X-CHILDREN" && index == 1) {
            writeChildren(write, value);
        } else if (propertyName == u"X-NICKNAME" && index == 1) {
            writeNickname(write, value);
        } else if (propertyName == u"X-VOSSA-LOCATION" && index == 1) {
            write.set(write.firstPosition + u"/Office"_qs, value);
        } else if (propertyName == u"PHOTO" && index == 1) {
            writePhoto(write, parameters, value);
        }
    }

    if (write.rebuild) {
        QString text = rebuilt(write.source, write.state);
        if (text.isEmpty())
            text = storedFallback(write.stored, write.state);
        formattedName = text;
        write.set(write.name + u"/FormattedName"_qs, text);
    }
    return formattedName.isEmpty() ? S_FALSE : S_OK;
}

} // namespace windowspim
