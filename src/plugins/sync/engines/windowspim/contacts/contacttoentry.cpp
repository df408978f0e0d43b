// A contact of the store as a vCard 2.1 entry.

#include "sync/engines/windowspim/engine/synchapp.h"

#include "contactelements.h"
#include "contacthelper.h"

#include "syncmodel/bytes/base64encdec.h"
#include "syncmodel/vobject/compoundvalue.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace windowspim {

using namespace syncmodel;
using namespace wincontacts;

namespace {

const QString kAddresses = u"PhysicalAddressCollection"_qs;
const QString kPhones = u"PhoneNumberCollection"_qs;

/// The numbers with every one of the labels and none of the others, and their parameters.
struct LabelledRow
{
    std::initializer_list<const char16_t*> labels;
    const char16_t* parameters;
    std::initializer_list<const char16_t*> without = {};
};

const std::array<LabelledRow, 11> kPhoneRows = {{
    {{u"Business", u"Voice"}, u"WORK"},
    {{u"Personal", u"Voice"}, u"HOME"},
    {{u"Cellular"}, u"CELL", {u"Business", u"Personal"}},
    {{u"Business", u"Cellular"}, u"CELL;WORK"},
    {{u"Personal", u"Cellular"}, u"CELL;HOME"},
    {{u"Business", u"Fax"}, u"WORK;FAX"},
    {{u"Personal", u"Fax"}, u"HOME;FAX"},
    {{u"Pager"}, u"PAGER"},
    {{u"Car"}, u"CAR"},
    {{u"Video"}, u"VIDEO"},
    {{u"Modem"}, u"MODEM"},
}};

QStringList labelsOf(std::initializer_list<const char16_t*> labels)
{
    QStringList list;
    for (const char16_t* label : labels)
        list << QString::fromUtf16(label);
    return list;
}

/// One part read: whether it exists, and its text.
struct Part
{
    bool exists = false;
    QString text;
};

Part readPart(IContactProperties* properties, const QString& path)
{
    Part part;
    part.exists = succeeded(CContactHelper().GetStringProperty(properties, path, part.text));
    return part;
}

void add(CEntry& entry, const QString& name, const QString& parameters, const QString& value)
{
    entry.GetData()->AddProperty(std::make_unique<CvProperty>(name, parameters, value));
}

/// The photo's bytes: the file that "/Url" names, else the binary "/Value".
QByteArray photoBytes(IContactProperties* properties, const QString& element)
{
    const Part url = readPart(properties, element + u"/Url"_qs);
    if (url.exists) {
        QFile file(url.text);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString contentType;
    QByteArray bytes;
    CContactHelper().GetBinaryProperty(properties, element + u"/Value"_qs, contentType, bytes);
    return bytes;
}

QString base64Text(const QByteArray& bytes)
{
    const CByteStream input(bytes);
    std::unique_ptr<CByteStream> text;
    if (failed(CBase64EncDec().Encode(&input, int(bytes.size()), text, true, true)) || !text)
        return {};
    return QString::fromLatin1(text->bytes());
}

} // namespace

HRESULT CSynchApp::ReadContactAddress(IContactProperties* properties, const QString& element,
                                      QString& out)
{
    if (!properties)
        return E_POINTER;
    CvCompoundValue value(7, mainSettings().GetTrueCompositeFields() != 0);
    HRESULT last = S_OK;
    for (const auto& [field, part] : kAddressParts) {
        QString text;
        last = CContactHelper().GetStringProperty(properties, element + QString::fromUtf16(part),
                                                  text);
        if (succeeded(last))
            value.SetComponent(field, text);
    }
    out.clear();
    QString composed;
    if (value.Join(composed, true)) {
        out = composed;
        return S_OK;
    }
    return last;
}

namespace {

/// N, ORG and TITLE. Without any name part, the formatted name stands as the family name, unless
/// the contact is a company's.
void addNamesAndPosition(CEntry& entry, IContactProperties* properties, const QString& name,
                         bool keepEmpty)
{
    std::array<Part, 5> nameParts;
    const std::array<const char16_t*, 5> namePaths = {u"/FamilyName", u"/GivenName", u"/MiddleName",
                                                      u"/Title", u"/Suffix"};
    bool anyNamePart = false;
    for (std::size_t index = 0; index < namePaths.size(); ++index) {
        nameParts[index] = readPart(properties, name + QString::fromUtf16(namePaths[index]));
        anyNamePart = anyNamePart || nameParts[index].exists;
    }
    const Part formatted = anyNamePart ? Part() : readPart(properties, name + u"/FormattedName"_qs);

    const QString business = FirstElement(properties, kPositionCollection, {u"Business"_qs});
    Part company, department, jobTitle;
    if (!business.isEmpty()) {
        company = readPart(properties, business + u"/Company"_qs);
        department = readPart(properties, business + u"/Department"_qs);
        jobTitle = readPart(properties, business + u"/JobTitle"_qs);
    }

    CvCompoundValue n(5, keepEmpty);
    if (anyNamePart) {
        for (std::size_t index = 0; index < nameParts.size(); ++index) {
            if (!nameParts[index].text.isEmpty())
                n.SetComponent(int(index), nameParts[index].text);
        }
    } else if (!formatted.text.isEmpty() && company.text.isEmpty()) {
        n.SetComponent(0, formatted.text);
    }
    QString text;
    if (n.Join(text, true))
        add(entry, u"N"_qs, {}, text);

    CvCompoundValue org(2, keepEmpty);
    if (!company.text.isEmpty())
        org.SetComponent(0, company.text);
    if (!department.text.isEmpty())
        org.SetComponent(1, department.text);
    if (org.Join(text, true))
        add(entry, u"ORG"_qs, {}, text);
    if (!jobTitle.text.isEmpty())
        add(entry, u"TITLE"_qs, {}, jobTitle.text);
}

/// The parameters of the value at `place` of its kind: the kind's own, and from the second on
/// its number, TEL;WORK;2. A value of no kind is numbered alone, URL;2.
QString numberedParameters(const QString& parameters, qsizetype place)
{
    if (place == 0)
        return parameters;
    const QString number = QString::number(place + 1);
    return parameters.isEmpty() ? number : parameters + u';' + number;
}

/// The part of each element as the property, numbered from the second on: a contact holds any
/// number of values of a kind.
void addNumbered(CEntry& entry, IContactProperties* properties, const QStringList& elements,
                 const QString& name, const QString& part, const QString& parameters)
{
    qsizetype added = 0;
    for (const QString& element : elements) {
        const Part value = readPart(properties, element + part);
        if (value.exists)
            add(entry, name, numberedParameters(parameters, added++), value.text);
    }
}

void addNumbers(CEntry& entry, IContactProperties* properties, const QStringList& elements,
                const QString& parameters)
{
    addNumbered(entry, properties, elements, u"TEL"_qs, u"/Number"_qs, parameters);
}

void addTelephones(CEntry& entry, IContactProperties* properties)
{
    for (const LabelledRow& row : kPhoneRows)
        addNumbers(
            entry, properties,
            ElementsWithout(properties, kPhones, labelsOf(row.labels), labelsOf(row.without)),
            QString::fromUtf16(row.parameters));
    addNumbers(entry, properties,
               ElementsWithout(properties, kPhones, kPreferredNumberLabels,
                               {kBusinessLabel, kPersonalLabel}),
               u"PREF"_qs);
    addNumbers(entry, properties,
               ElementsWithout(properties, kPhones, {kVoiceLabel},
                               {kBusinessLabel, kPersonalLabel, kPreferredLabel}),
               QString());
}

/// The e-mail addresses of one kind, numbered from the second on.
void addEmailsOfKind(CEntry& entry, IContactProperties* properties, const QStringList& elements,
                     const QString& location)
{
    addNumbered(entry, properties, elements, u"EMAIL"_qs, kAddressPart, location);
}

/// The general addresses, the preferred one first, as EMAIL; the business ones as EMAIL;WORK and
/// the personal ones as EMAIL;HOME.
void addEmails(CEntry& entry, IContactProperties* properties)
{
    addEmailsOfKind(entry, properties, GeneralElements(properties, kEmailCollection), {});
    addEmailsOfKind(entry, properties, ElementNames(properties, kEmailCollection, {kBusinessLabel}),
                    u"WORK"_qs);
    addEmailsOfKind(entry, properties, ElementNames(properties, kEmailCollection, {kPersonalLabel}),
                    u"HOME"_qs);
}

/// The general, the business and the personal URLs, the birthday and the anniversary.
void addUrlsAndDates(CEntry& entry, IContactProperties* properties)
{
    const std::pair<QStringList, QString> urls[] = {
        {GeneralElements(properties, kUrlCollection), QString()},
        {ElementNames(properties, kUrlCollection, {kBusinessLabel}), u"WORK"_qs},
        {ElementNames(properties, kUrlCollection, {kPersonalLabel}), u"HOME"_qs},
    };
    for (const auto& [elements, parameter] : urls)
        addNumbered(entry, properties, elements, u"URL"_qs, u"/Value"_qs, parameter);

    for (const auto& [label, property] :
         {std::pair{u"wab:Birthday", u"BDAY"}, {u"wab:Anniversary", u"X-ANNIVERSARY"}}) {
        const QString element =
            FirstElement(properties, u"DateCollection"_qs, {QString::fromUtf16(label)});
        Part date = element.isEmpty() ? Part() : readPart(properties, element + u"/Value"_qs);
        if (date.exists) {
            date.text.remove(u'-');
            date.text.remove(u':');
            add(entry, QString::fromUtf16(property), {}, date.text);
        }
    }
}

/// The notes, the spouse and the children.
void addNotesAndFamily(CEntry& entry, IContactProperties* properties)
{
    const Part notes = readPart(properties, u"Notes"_qs);
    if (notes.exists)
        add(entry, u"NOTE"_qs, {}, notes.text);

    const QString spouse = FirstElement(properties, u"PersonCollection"_qs, {u"wab:Spouse"_qs});
    const Part spouseName =
        spouse.isEmpty() ? Part() : readPart(properties, spouse + u"/FormattedName"_qs);
    if (spouseName.exists)
        add(entry, u"X-SPOUSE"_qs, {}, spouseName.text);

    QString contentType;
    QByteArray children;
    if (succeeded(CContactHelper().GetBinaryProperty(properties, u"[MSWABMAPI]PropTag0x3A58101F"_qs,
                                                     contentType, children))) {
        QStringList list;
        CSynchApp::UnpackStringList(children, list);
        if (!list.isEmpty())
            add(entry, u"X-CHILDREN"_qs, {}, list.join(u", "_qs));
    }
}

/// The instant-messaging addresses, numbered from the second on: the phone keeps an address
/// without the labels and the service that the contact gives it, which stay in the contact.
void addInstantMessaging(CEntry& entry, IContactProperties* properties)
{
    addNumbered(entry, properties, EveryElement(properties, kInstantMessagingCollection),
                u"IMPP"_qs, kValuePart, QString());
}

/// The business, the personal and the general addresses, each with the parameter of its kind: a
/// contact holds any number of each, the general ones without a label of either.
std::array<std::pair<QStringList, QString>, 3> addressesByKind(IContactProperties* properties)
{
    return {{
        {ElementNames(properties, kAddresses, {kBusinessLabel}), u"WORK"_qs},
        {ElementNames(properties, kAddresses, {kPersonalLabel}), u"HOME"_qs},
        {GeneralElements(properties, kAddresses), QString()},
    }};
}

void addPhoto(CEntry& entry, IContactProperties* properties)
{
    const QString tile = FirstElement(properties, u"PhotoCollection"_qs, {u"UserTile"_qs});
    if (tile.isEmpty())
        return;
    const QByteArray photo = photoBytes(properties, tile);
    if (!photo.isEmpty())
        add(entry, u"PHOTO"_qs, u"ENCODING=BASE64"_qs, base64Text(photo));
}

} // namespace

HRESULT CSynchApp::ContactToEntry(IContact* contact, CEntry* entry)
{
    if (!contact || !entry)
        return E_POINTER;
    QString id;
    if (succeeded(CContactHelper().GetContactId(contact, id, true)))
        entry->SetUid(std::make_unique<CvProperty>(u"UID"_qs, QString(), id));
    IContactProperties* properties = PropertiesOf(contact);
    if (!properties)
        return E_NOTIMPL;
    // A contact whose file is damaged lists nothing either, but it is not an empty contact.
    HRESULT listed = S_OK;
    ElementNames(properties, kNameCollection, {}, &listed);
    if (failed(listed))
        return listed;
    const bool keepEmpty = mainSettings().GetTrueCompositeFields() != 0;
    const QString name = FirstNumberedElement(kNameCollection, kNameElement);

    addNamesAndPosition(*entry, properties, name, keepEmpty);
    for (const auto& [elements, parameter] : addressesByKind(properties)) {
        qsizetype added = 0;
        for (const QString& element : elements) {
            QString address;
            if (succeeded(ReadContactAddress(properties, element, address)))
                add(*entry, u"ADR"_qs, numberedParameters(parameter, added++), address);
        }
    }
    addTelephones(*entry, properties);
    addEmails(*entry, properties);
    addUrlsAndDates(*entry, properties);
    addInstantMessaging(*entry, properties);
    addNotesAndFamily(*entry, properties);

    const Part nickname = readPart(properties, name + u"/NickName"_qs);
    if (nickname.exists)
        add(*entry, u"X-NICKNAME"_qs, {}, nickname.text);
    const Part office = readPart(
        properties, FirstNumberedElement(kPositionCollection, kPositionElement) + u"/Office"_qs);
    if (office.exists)
        add(*entry, u"X-VOSSA-LOCATION"_qs, {}, office.text);

    addPhoto(*entry, properties);
    return entry->GetData()->GetCount() > 0 ? S_OK : S_FALSE;
}

} // namespace windowspim
