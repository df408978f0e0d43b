#include "virtualphone/pellucar/versit/cardproperties.h"
#include "virtualphone/pellucar/versit/formats.h"
#include "virtualphone/pellucar/versit/lines.h"
#include "virtualphone/pellucar/versit/times.h"

#include <span>

namespace virtualphone::versit {
namespace {

/// How a version of vCard writes its lines.
struct Style
{
    const char* version;
    QByteArray (*textLine)(const QByteArray& head, const QStringList& components);
    QByteArray (*binaryLine)(const QByteArray& head, const QByteArray& bytes);
};

constexpr Style kModern{"3.0", escapedLine, base64Line};
constexpr Style kClassic{"2.1", classicLine, classicBase64Line};

QByteArray numberParameter(const char* name, std::uint32_t value)
{
    return ';' + QByteArray(name) + '=' + QByteArray::number(value);
}

QByteArray headOf(const Field& field)
{
    const auto row = std::ranges::find(kCardProperties, field.subType, &CardProperty::subType);
    if (row == std::end(kCardProperties))
        return kOtherField + numberParameter(kCategoryParameter, field.category)
               + numberParameter(kSubTypeParameter, field.subType);
    return *row->types ? QByteArray(row->name) + ";TYPE=" + row->types : QByteArray(row->name);
}

QByteArray valueLine(const Style& style, const QByteArray& head, const QString& text)
{
    return style.textLine(head, {text});
}

QByteArray valueLine(const Style& style, const QByteArray& head, const Date& date)
{
    QString text = QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
    if (date.hour || date.minute || date.second)
        text += QString::asprintf("T%02d:%02d:%02d", date.hour, date.minute, date.second);
    return valueLine(style, head, text);
}

QByteArray valueLine(const Style& style, const QByteArray& head, const Picture& picture)
{
    constexpr std::pair<const char*, const char*> kSignatures[] = {{"\xFF\xD8", ";TYPE=JPEG"},
                                                                   {"\x89PNG", ";TYPE=PNG"},
                                                                   {"GIF8", ";TYPE=GIF"},
                                                                   {"BM", ";TYPE=BMP"}};
    for (const auto& [signature, type] : kSignatures) {
        if (picture.data.startsWith(signature))
            return style.binaryLine(head + type, picture.data);
    }
    return style.binaryLine(head, picture.data);
}

QByteArray valueLine(const Style& style, const QByteArray& head, const PostalAddress& address)
{
    return style.textLine(head, {address.poBox, address.extension, address.street, address.city,
                                 address.state, address.postalCode, address.country});
}

/// The identity's two numbers travel only where they say something.
QByteArray valueLine(const Style& style, const QByteArray& head, const Impp& impp)
{
    QByteArray numbered = head;
    if (impp.first != 0 || impp.second != 0)
        numbered += numberParameter(kFirstParameter, impp.first)
                    + numberParameter(kSecondParameter, impp.second);
    return valueLine(style, numbered, impp.address);
}

QByteArray valueLine(const Style& style, const QByteArray& head, std::uint32_t number)
{
    return valueLine(style, head, QString::number(number));
}

QByteArray valueLine(const Style& style, const QByteArray& head, std::monostate)
{
    return valueLine(style, head, QString());
}

/// Takes the first field of each sub-type out of `fields`.
QStringList takeComponents(Fields& fields, std::span<const std::uint32_t> subTypes)
{
    QStringList components;
    for (const std::uint32_t subType : subTypes) {
        components.append(textOf(fields, subType));
        if (const auto first = std::ranges::find(fields, subType, &Field::subType);
            first != fields.end())
            fields.erase(first);
    }
    return components;
}

} // namespace

QByteArray writeCard(const Contact& contact, CardVersion version)
{
    const Style& style = version == CardVersion::V21 ? kClassic : kModern;
    Fields fields = contact.fields;
    QByteArray card = plainLine("BEGIN", "VCARD") + plainLine("VERSION", style.version);
    card += style.textLine(kNameProperty, takeComponents(fields, kNameComponents));

    // Every card needs an FN: the contact's own, or the name that the phone makes of the others.
    // A reader takes the FN of a card without a first or last name as its first name; the
    // parameter marks the one that is the contact's formatted name.
    const bool hasName = !textOf(contact.fields, phone::field::kFirstName).isEmpty()
                         || !textOf(contact.fields, phone::field::kLastName).isEmpty();
    const QString formatted = takeComponents(fields, {{phone::field::kFormattedName}}).first();
    if (formatted.isEmpty())
        card += valueLine(style, kFormattedNameProperty, contact.displayName());
    else if (hasName)
        card += valueLine(style, kFormattedNameProperty, formatted);
    else
        card += valueLine(style,
                          kFormattedNameProperty
                              + numberParameter(kSubTypeParameter, phone::field::kFormattedName),
                          formatted);

    QStringList organisation = takeComponents(fields, kOrganisationComponents);
    while (!organisation.isEmpty() && organisation.last().isEmpty())
        organisation.removeLast();
    if (!organisation.isEmpty())
        card += style.textLine(kOrganisationProperty, organisation);

    for (const Field& field : fields)
        card += std::visit(
            [&](const auto& value) { return valueLine(style, headOf(field), value); }, field.value);
    return card + plainLine("END", "VCARD");
}

} // namespace virtualphone::versit
