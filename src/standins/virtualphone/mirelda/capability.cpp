/*
 * Builds the XML that tells what a phone can keep of one kind of item. A document that the phone's
 * state holds for the kind takes precedence; without one, a fixed frame is put around elements
 * chosen by kind, of which the contact flag alone depends on the phone.
 */
#include "virtualphone/mirelda/capability.h"

namespace virtualphone {
namespace {

constexpr char kCalendarCapability[] = R"(
  <calendar_item_types>
    <item_type value="1"/>
    <item_type value="3"/>
    <item_type value="4"/>
    <item_type value="5"/>
  </calendar_item_types>
  <recurrency_info>
    <recurrency value="1"><interval_max_value>255</interval_max_value></recurrency>
    <recurrency value="2"><interval_max_value>52</interval_max_value></recurrency>
    <recurrency value="3"><interval_max_value>12</interval_max_value></recurrency>
    <recurrency value="4"><interval_max_value>10</interval_max_value></recurrency>
  </recurrency_info>
  <field_data>
    <field value="768"><max_length>160</max_length></field>
    <field value="769"><max_length>160</max_length></field>
    <field value="770"><max_length>2000</max_length></field>
  </field_data>
)";

QByteArray flagElement(const QByteArray& name, bool value)
{
    return "\n  <" + name + '>' + (value ? "true" : "false") + "</" + name + ">\n";
}

// A kind without elements here yields nothing, and its document is then a bare content_capability
// element, which is still well-formed XML.
QByteArray elementsFor(const PhoneState& phone, Kind kind)
{
    if (kind == Kind::CalendarEntry)
        return kCalendarCapability;
    if (kind == Kind::Contact)
        return flagElement("contact_image_write_support", phone.has(ContactPictures));
    return {};
}

/// The name under which a phone keeps a document of its own for the kind.
QString documentName(Kind kind)
{
    switch (kind) {
    case Kind::CalendarEntry:
        return u"calendar"_qs;
    case Kind::Contact:
        return u"contacts"_qs;
    default:
        return {};
    }
}

} // namespace

QByteArray capabilityXml(const PhoneState& phone, Kind kind)
{
    // The phone's own document replaces the whole answer, XML declaration included. Nothing is
    // merged into it, and it goes out as UTF-8, so an encoding it declares has to agree with that.
    if (const auto own = phone.capabilities.constFind(documentName(kind));
        own != phone.capabilities.cend())
        return own->toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<content_capability>"
           + elementsFor(phone, kind) + "</content_capability>\n";
}

} // namespace virtualphone
