#pragma once

#include "phone/api/content.h"
#include "phone/api/conversions.h"
#include "phone/apiscope.h"
#include "phone/scoped.h"

namespace phone {

template<typename Record>
constexpr std::uint32_t versitKindOf()
{
    if constexpr (std::is_same_v<Record, CA_DATA_CONTACT>) {
        return kVersitCard;
    } else if constexpr (std::is_same_v<Record, CA_CALENDAR_ENTRY>) {
        return kVersitCalendar;
    } else {
        static_assert(std::is_same_v<Record, CA_DATA_MSG>);
        return kVersitMessage;
    }
}

template<typename Record>
Code freeConverted(Record* record)
{
    return FreeConverterData(versitKindOf<Record>(), record);
}

/// A record made from text, which frees itself. It must not outlive its converter.
template<typename Record>
using Converted = Filled<Record, freeConverted<Record>>;

/// Turns contacts, calendar entries and text messages into vCard, vCalendar and vMessage text and
/// back, with the family initialised for as long as it lives.
class VersitConverter
{
public:
    template<typename Record>
    Result<QByteArray> toText(const Record& record) const
    {
        if (!m_api)
            return m_api.code();
        Filled<VersitRecord, FreeVersitData> text;
        if (const Code code = ConvertToVersit(versitKindOf<Record>(), &record, text.out());
            failed(code))
            return code;
        return fromBytes(text->data, text->dataLength);
    }

    template<typename Record>
    Result<Converted<Record>> fromText(QByteArrayView text) const
    {
        if (!m_api)
            return m_api.code();
        const VersitRecord versit{.dataLength = std::uint32_t(text.size()), .data = bytesOf(text)};
        Converted<Record> record;
        if (const Code code = ConvertFromVersit(versitKindOf<Record>(), &versit, record.out());
            failed(code))
            return code;
        return record;
    }

private:
    ApiScope m_api{Api::Versit};
};

} // namespace phone
