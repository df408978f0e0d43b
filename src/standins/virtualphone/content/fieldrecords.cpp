#include "virtualphone/content/fieldrecords.h"

#include "phone/api/conversions.h"
#include "virtualphone/core/heap.h"

namespace virtualphone {
namespace {

using namespace phone;

struct AddressPart
{
    QString PostalAddress::*value;
    char16_t* PostalAddressRecord::*record;
};

constexpr AddressPart kAddressParts[] = {
    {&PostalAddress::poBox, &PostalAddressRecord::poBox},
    {&PostalAddress::extension, &PostalAddressRecord::extension},
    {&PostalAddress::street, &PostalAddressRecord::street},
    {&PostalAddress::city, &PostalAddressRecord::city},
    {&PostalAddress::state, &PostalAddressRecord::state},
    {&PostalAddress::postalCode, &PostalAddressRecord::postalCode},
    {&PostalAddress::country, &PostalAddressRecord::country},
};

template<typename Record>
Record recordOrEmpty(const Record* record)
{
    return record ? *record : Record();
}

template<typename Record>
Record* onHeap(const Record& record)
{
    return &(*heap::newRecords<Record>() = record);
}

char16_t* copyUnlessEmpty(const QString& text)
{
    return text.isEmpty() ? nullptr : heap::copyText(text);
}

Field::Value fromValue(const FieldValue& value, ValueKind kind)
{
    switch (kind) {
    case ValueKind::Text:
        return fromWide(value.text);
    case ValueKind::Date:
        return normalized(recordOrEmpty(value.date));
    case ValueKind::Picture: {
        const PictureRecord picture = recordOrEmpty(value.picture);
        return Picture{fromWide(picture.format), fromBytes(picture.data, picture.dataLength)};
    }
    case ValueKind::PostalAddress: {
        const PostalAddressRecord record = recordOrEmpty(value.postalAddress);
        PostalAddress address;
        for (const AddressPart& part : kAddressParts)
            address.*part.value = fromWide(record.*part.record);
        return address;
    }
    case ValueKind::Impp: {
        const ImppRecord impp = recordOrEmpty(value.impp);
        return Impp{impp.first, impp.second, fromWide(impp.address)};
    }
    case ValueKind::Number:
        return std::uint32_t(value.number);
    case ValueKind::None:
        break;
    }
    return std::monostate();
}

FieldValue toValue(const QString& text)
{
    return {.text = heap::copyText(text)};
}

FieldValue toValue(const Date& date)
{
    return {.date = onHeap(date)};
}

FieldValue toValue(const Picture& picture)
{
    return {.picture = onHeap(PictureRecord{.format = copyUnlessEmpty(picture.format),
                                            .dataLength = std::uint32_t(picture.data.size()),
                                            .data = heap::copyBytes(picture.data)})};
}

FieldValue toValue(const PostalAddress& address)
{
    PostalAddressRecord record;
    for (const AddressPart& part : kAddressParts)
        record.*part.record = heap::copyText(address.*part.value);
    return {.postalAddress = onHeap(record)};
}

FieldValue toValue(const Impp& impp)
{
    return {.impp = onHeap(ImppRecord{.first = impp.first,
                                      .second = impp.second,
                                      .address = copyUnlessEmpty(impp.address)})};
}

FieldValue toValue(std::uint32_t number)
{
    return {.number = number};
}

FieldValue toValue(std::monostate)
{
    return toValue(QString());
}

} // namespace

Date normalized(const Date& date)
{
    Date result = date;
    result.size = sizeof(Date);
    result.padding = 0;
    return result;
}

Field fromFieldRecord(const CA_FIELD_RECORD& record, ValueKind kind)
{
    return {record.category, record.subType, fromValue(record.value, kind), record.source};
}

CA_FIELD_RECORD toFieldRecord(const Field& field)
{
    return {.source = field.source,
            .category = field.category,
            .subType = field.subType,
            .value = std::visit([](const auto& value) { return toValue(value); }, field.value)};
}

void releaseFieldValue(FieldValue& value, ValueKind kind)
{
    if (kind == ValueKind::Number || !value.text)
        return;
    if (kind == ValueKind::Picture) {
        heap::release(value.picture->format);
        heap::release(value.picture->data);
    } else if (kind == ValueKind::PostalAddress) {
        for (const AddressPart& part : kAddressParts)
            heap::release(value.postalAddress->*part.record);
    } else if (kind == ValueKind::Impp) {
        heap::release(value.impp->address);
    }
    heap::release(value.text); // every other kind is one block, behind the same pointer
}

} // namespace virtualphone
