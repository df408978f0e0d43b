/*
 * Moves one contact field between the phone's CA_FIELD_RECORD and a CDataItem.
 * phone::contactValueKind turns the sub-type into a kind, and readValue, toFieldRecord and
 * releaseFieldRecord each switch on that kind to pick the value member to use. Reading fills at
 * most one value and leaves the rest at their defaults; writing allocates buffers that
 * releaseFieldRecord frees by the same mapping. A kind added to one switch therefore needs a
 * matching case in the other two.
 */
#include "rostik/model/contact/dataitem.h"

#include "phone/api/contacts.h"
#include "phone/api/conversions.h"
#include "rostik/model/contact/wide.h"

using phone::ValueKind;

// The sub-type is not checked against the kind of value passed, here or in the three constructors
// below. The caller must pair them, because toFieldRecord picks the value by sub-type: a text
// stored under a sub-type of kind Date would not be written out.
CDataItem::CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
                     const QString& text)
    : m_source(source)
    , m_category(category)
    , m_subType(subType)
    , m_text(text)
{}

CDataItem::CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
                     const CPostalAddress& address)
    : m_source(source)
    , m_category(category)
    , m_subType(subType)
    , m_address(address)
{}

CDataItem::CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
                     const CPicture& picture)
    : m_source(source)
    , m_category(category)
    , m_subType(subType)
    , m_picture(picture)
{}

CDataItem::CDataItem(std::uint32_t source, std::uint32_t category, std::uint32_t subType,
                     const QDate& date)
    : m_source(source)
    , m_category(category)
    , m_subType(subType)
    , m_date(date)
{}

CDataItem::CDataItem(const phone::CA_FIELD_RECORD& record)
{
    // The size shows whether the record has the layout this code was built with, so no other
    // member is read before it matches. On a mismatch the three numbers stay 0.
    if (record.size != sizeof(phone::CA_FIELD_RECORD))
        return;
    m_source = record.source;
    m_category = record.category;
    m_subType = record.subType;
    // Comes after m_subType is set, since readValue switches on it.
    readValue(record.value);
}

void CDataItem::readValue(const phone::FieldValue& value)
{
    switch (phone::contactValueKind(m_subType)) {
    case ValueKind::Number:
        m_rawValue = value.number;
        return;
    case ValueKind::None:
        return;
    case ValueKind::Date:
        if (value.date)
            m_date = CCaDate(*value.date);
        return;
    case ValueKind::Picture:
        if (const phone::PictureRecord* picture = value.picture) {
            m_picture = CPicture(phone::fromWide(picture->format),
                                 phone::fromBytes(picture->data, picture->dataLength));
        }
        return;
    case ValueKind::PostalAddress:
        if (value.postalAddress)
            m_address = CPostalAddress(*value.postalAddress);
        return;
    case ValueKind::Impp:
        if (const phone::ImppRecord* impp = value.impp)
            m_identity = CImppIdentity(impp->first, impp->second, phone::fromWide(impp->address));
        return;
    case ValueKind::Text:
        m_text = phone::fromWide(value.text);
        return;
    }
}

void CDataItem::toFieldRecord(phone::CA_FIELD_RECORD& record) const
{
    record = {};
    record.source = m_source;
    record.category = m_category;
    record.subType = m_subType;
    switch (phone::contactValueKind(m_subType)) {
    case ValueKind::Number:
        record.value.number = m_rawValue;
        return;
    case ValueKind::Impp:
        // An empty address goes out as null, unlike an empty text, which gets a buffer holding
        // just the terminator.
        record.value.impp = new phone::ImppRecord{
            .first = m_identity.first(),
            .second = m_identity.second(),
            .address =
                m_identity.address().isEmpty() ? nullptr : newWideCopy(m_identity.address())};
        return;
    case ValueKind::PostalAddress:
        record.value.postalAddress = new phone::PostalAddressRecord;
        m_address.toRecord(*record.value.postalAddress);
        return;
    case ValueKind::Date:
        record.value.date = new phone::CA_DATE_RECORD(m_date.toRecord());
        return;
    case ValueKind::Picture: {
        const QByteArray& bytes = m_picture.bytes();
        auto* data = new std::uint8_t[std::size_t(bytes.size())];
        std::copy(bytes.begin(), bytes.end(), data);
        // The format goes out as null, which the delete[] in deleteWide accepts.
        record.value.picture = new phone::PictureRecord{
            .format = nullptr, .dataLength = std::uint32_t(bytes.size()), .data = data};
        return;
    }
    // readValue skips None, so such a field read from the phone has an empty text and still gets a
    // one-unit buffer here, which releaseFieldRecord must free.
    case ValueKind::Text:
    case ValueKind::None:
        record.value.text = newWideCopy(m_text);
        return;
    }
}

// Takes only records that toFieldRecord filled, as each delete has to match its new. The kind
// comes from the record's own sub-type, so that must not change between the two calls.
void CDataItem::releaseFieldRecord(phone::CA_FIELD_RECORD& record)
{
    phone::FieldValue& value = record.value;
    switch (phone::contactValueKind(record.subType)) {
    case ValueKind::Number:
        break;
    case ValueKind::Impp:
        // The inner text goes first, since its pointer lives in the record deleted next.
        if (value.impp)
            deleteWide(value.impp->address);
        delete value.impp;
        break;
    case ValueKind::PostalAddress:
        if (const phone::PostalAddressRecord* address = value.postalAddress) {
            for (char16_t* part :
                 {address->poBox, address->street, address->postalCode, address->city,
                  address->state, address->country, address->extension})
                deleteWide(part);
        }
        delete value.postalAddress;
        break;
    case ValueKind::Date:
        delete value.date;
        break;
    case ValueKind::Picture:
        if (value.picture) {
            delete[] value.picture->data;
            deleteWide(value.picture->format);
        }
        delete value.picture;
        break;
    case ValueKind::Text:
    case ValueKind::None:
        deleteWide(value.text);
        break;
    }
    record = {};
}
