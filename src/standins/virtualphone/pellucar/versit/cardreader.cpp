#include "phone/api/conversions.h"
#include "virtualphone/pellucar/versit/cardproperties.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/leftovers.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/times.h"

#include <cctype>
#include <span>

namespace virtualphone::versit {
namespace {

using namespace phone;

constexpr QStringView kOrdinals[] = {u"",       u"first", u"second", u"third",
                                     u"fourth", u"fifth", u"sixth",  u"seventh"};
/// A postal address's parts: post office box, extended address, street, city, region, postal
/// code and country.
constexpr qsizetype kAddressParts = 7;

constexpr QByteArrayView kFrame[] = {"BEGIN", "END", "VERSION"};
/// Properties that describe the writer's record rather than the person: the phone keeps records
/// of its own.
constexpr QByteArrayView kBookkeeping[] = {"REV", "PRODID"};

/// Parameters that say how a value is written, not what it is.
const QByteArrayList kTransferParameters = {"ENCODING", "CHARSET", "VALUE"};
/// Bare parameters of vCard 2.1 that say the same.
const QByteArrayList kTransferTypes = {"BASE64", "B", "QUOTED-PRINTABLE", "8BIT", "7BIT"};

bool isOwnParameter(const QByteArray& name)
{
    return name == kFirstParameter || name == kSecondParameter || name == kSubTypeParameter
           || name == kCategoryParameter;
}

/// A kind that says only how the value is written, or what every such property is: a number for
/// the voice, an address of the internet.
bool isPlainKind(const QByteArray& property, const QByteArray& type)
{
    return kTransferTypes.contains(type) || (property == "TEL" && type == "VOICE")
           || (property == "EMAIL" && type == "INTERNET");
}

/// A phone ends the lines of a field with CR.
QString fieldText(const QString& text)
{
    return withLineBreaks(text, u'\r');
}

std::uint32_t numberParameter(const Property& property, const char* name)
{
    return property.parameters.value(name).toUInt();
}

const CardProperty* rowFor(const Property& property)
{
    const CardProperty* best = nullptr;
    qsizetype bestTypeCount = -1;
    for (const CardProperty& row : kCardProperties) {
        if (property.name != row.name)
            continue;
        const QByteArrayList types =
            *row.types ? QByteArray(row.types).split(',') : QByteArrayList();
        const auto isGiven = [&](const QByteArray& type) { return property.types.contains(type); };
        if (types.size() > bestTypeCount && std::ranges::all_of(types, isGiven)) {
            best = &row;
            bestTypeCount = types.size();
        }
    }
    return best;
}

/// The bytes of a picture given in Base64; none for one given by its address or damaged.
QByteArray pictureBytes(const Property& property)
{
    if (!property.isBase64())
        return {};
    QByteArray encoded = property.value;
    encoded.removeIf([](char character) { return std::isspace(uchar(character)); });
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded, QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

/// Names the parts of a structured value after the `kept` first, which the phone has no field
/// for, where any holds more than blanks.
void nameLaterParts(const Property& property, const QStringList& parts, qsizetype kept,
                    Leftovers& leftovers)
{
    const auto isEmpty = [](const QString& part) { return part.trimmed().isEmpty(); };
    if (!std::ranges::all_of(parts.mid(kept), isEmpty))
        leftovers.add(
            u"%1 parts after the %2"_qs.arg(QString::fromLatin1(property.name), kOrdinals[kept]));
}

std::optional<Field::Value> readAddress(const Property& property)
{
    const QStringList parts = property.components();
    const auto part = [&](int index) { return fieldText(parts.value(index)); };
    const PostalAddress address{part(0), part(1), part(2), part(3), part(4), part(5), part(6)};
    if (address == PostalAddress())
        return std::nullopt;
    return address;
}

/// Nothing for a value that is empty or that a phone cannot keep, such as a picture's address.
std::optional<Field::Value> readValue(const Property& property, std::uint32_t subType)
{
    switch (contactValueKind(subType)) {
    case ValueKind::Text:
        if (const QString text = property.text(); !text.isEmpty())
            return fieldText(text);
        break;
    case ValueKind::Date:
        if (const QDateTime date = parseTime(property.text(), {}, Clock::utc()); date.isValid())
            return toDateRecord(date);
        break;
    case ValueKind::Picture:
        if (const QByteArray data = pictureBytes(property); !data.isEmpty())
            return Picture{{}, data};
        break;
    case ValueKind::PostalAddress:
        return readAddress(property);
    case ValueKind::Impp:
        return Impp{numberParameter(property, kFirstParameter),
                    numberParameter(property, kSecondParameter), property.text()};
    case ValueKind::Number:
        return property.text().toUInt();
    case ValueKind::None:
        return std::monostate();
    }
    return std::nullopt;
}

/// Whether the phone reads the property under the VALUE that it gives, where it gives one.
bool readsValueKind(const Property& property)
{
    const QByteArray kind = property.parameters.value("VALUE").toUpper();
    const auto row = std::ranges::find_if(
        kReadValueKinds, [&](const ValueKinds& kinds) { return property.name == kinds.name; });
    return kind.isEmpty() || row == std::end(kReadValueKinds)
           || QByteArray(row->kinds).split(',').contains(kind);
}

/// A picture given by the address of its file: a link, which the phone cannot hold.
bool isGivenByAddress(const Property& property)
{
    const QByteArray kind = property.parameters.value("VALUE").toUpper();
    return kind == "URI" || kind == "URL";
}

/// How a value that the phone could not take is named: a link, or a value it cannot read.
QString whyNotKept(const Property& property)
{
    const QString name = QString::fromLatin1(property.name);
    return isGivenByAddress(property) ? u"a %1 given by its address"_qs.arg(name)
                                      : u"an unreadable "_qs + name;
}

/// A `category` that is none leaves the field in that of its sub-type.
void addField(Contact& contact, const Property& property, std::uint32_t subType,
              Leftovers& leftovers, std::uint32_t category = kCategoryAny)
{
    std::optional<Field::Value> value = subType != field::kAny && readsValueKind(property)
                                            ? readValue(property, subType)
                                            : std::nullopt;
    if (!value) {
        if (!property.isBlank())
            leftovers.add(whyNotKept(property));
        return;
    }
    // Some writers give an address an eighth part, which the phone's address has no place for.
    if (contactValueKind(subType) == ValueKind::PostalAddress)
        nameLaterParts(property, property.components(), kAddressParts, leftovers);
    contact.add(subType, std::move(*value));
    if (category >= kCategoryPersonal && category <= kCategoryGeneral)
        contact.fields.back().category = category;
}

void addComponents(Contact& contact, const Property& property,
                   std::span<const std::uint32_t> subTypes, Leftovers& leftovers)
{
    // The name's parts of vCard 3.0 are lists, such as two middle names; the phone keeps each
    // part in one field.
    const QStringList parts =
        property.name == kNameProperty ? property.componentsWithLists() : property.components();
    for (std::size_t index = 0; index < subTypes.size(); ++index) {
        if (const QString part = parts.value(qsizetype(index)); !part.isEmpty())
            contact.add(subTypes[index], fieldText(part));
    }
    nameLaterParts(property, parts, qsizetype(subTypes.size()), leftovers);
}

/// Most cards only repeat in FN the name that the phone makes of the others; one that says
/// something else is kept.
void addFormattedName(Contact& contact, const QString& name)
{
    const QString formatted = name.simplified();
    if (formatted.isEmpty() || formatted == contact.displayName().simplified())
        return;
    const bool hasName = !textOf(contact.fields, field::kFirstName).isEmpty()
                         || !textOf(contact.fields, field::kLastName).isEmpty();
    contact.add(hasName ? field::kFormattedName : field::kFirstName, fieldText(name));
}

/// The kinds and parameters that the row does not keep.
void nameDropped(const Property& property, const CardProperty& row, Leftovers& leftovers)
{
    const QByteArray head =
        QByteArray(row.name) + (*row.types ? ';' + QByteArray(row.types).replace(',', ';') : "");
    const QByteArrayList kept = QByteArray(row.types).split(',');
    const bool isPicture = contactValueKind(row.subType) == ValueKind::Picture;
    for (const QByteArray& type : property.types) {
        if (!kept.contains(type) && !isPicture && !isPlainKind(property.name, type))
            leftovers.add(u"%1 of %2"_qs.arg(QString::fromLatin1(type), QString::fromLatin1(head)));
    }
    for (const QByteArray& parameter : property.parameters.keys()) {
        if (!kTransferParameters.contains(parameter) && !isOwnParameter(parameter))
            leftovers.add(
                u"%1 of %2"_qs.arg(QString::fromLatin1(parameter), QString::fromLatin1(head)));
    }
}

/// The phone keeps a value without the group that ties it to other lines of the card, such as
/// an address book's label of a number (`item1.TEL` with `item1.X-ABLabel`): a server that keeps
/// the label loses which value it names once the phone sends the value back.
void addKnown(Contact& contact, const Property& property, const CardProperty& row,
              Leftovers& leftovers)
{
    const std::size_t before = contact.fields.size();
    addField(contact, property, row.subType, leftovers);
    if (contact.fields.size() == before)
        return;
    nameDropped(property, row, leftovers);
    if (!property.group.isEmpty())
        leftovers.add(u"the group of "_qs + QString::fromLatin1(row.name));
}

} // namespace

std::optional<Contact> readCard(const Component& card, Leftovers* leftovers)
{
    Leftovers unused;
    Leftovers& left = leftovers ? *leftovers : unused;
    Contact contact;
    QString formattedName;
    for (const Property& property : card.properties) {
        if (std::ranges::find(kFrame, property.name) != std::end(kFrame)
            || std::ranges::find(kBookkeeping, property.name) != std::end(kBookkeeping))
            continue;
        if (property.name == kNameProperty)
            addComponents(contact, property, kNameComponents, left);
        else if (property.name == kOrganisationProperty)
            addComponents(contact, property, kOrganisationComponents, left);
        else if (property.name == kFormattedNameProperty
                 && !property.parameters.contains(kSubTypeParameter))
            formattedName = property.text();
        else if (property.name == kFormattedNameProperty || property.name == kOtherField)
            addField(contact, property, numberParameter(property, kSubTypeParameter), left,
                     numberParameter(property, kCategoryParameter));
        else if (const CardProperty* row = rowFor(property))
            addKnown(contact, property, *row, left);
        else
            left.add(QString::fromLatin1(property.name));
    }
    addFormattedName(contact, formattedName);
    if (contact.fields.empty())
        return std::nullopt;
    return contact;
}

} // namespace virtualphone::versit
