#include "gantry/codec/headerfields.h"
#include "gantry/codec/headerformat.h"
#include "gantry/codec/parameternames.h"
#include "gantry/contenttypes.h"
#include "gantry/wsp/wspencoding.h"

namespace gantry {
namespace {

using Wsp = CWSPEncoding;

template<void (CMMSHeader::*store)(std::uint8_t)>
void readOctet(OctetReader& in, CMMSHeader& header)
{
    const std::uint8_t value = in.takeOctet();
    if (!in.failed())
        (header.*store)(value);
}

template<void (CMMSHeader::*store)(std::uint32_t)>
void readInteger(OctetReader& in, CMMSHeader& header)
{
    const std::uint32_t value = Wsp::DecodeIntegerValue(in);
    if (!in.failed())
        (header.*store)(value);
}

template<void (CMMSHeader::*store)(const char*)>
void readText(OctetReader& in, CMMSHeader& header)
{
    (header.*store)(textOrNull(Wsp::DecodeEncodedString(in)));
}

template<void (CMMSHeader::*store)(const char16_t*)>
void readWideText(OctetReader& in, CMMSHeader& header)
{
    (header.*store)(textOrNull(Wsp::DecodeEncodedStringW(in)));
}

template<void (CMMSHeader::*store)(const MMSTimeValue_s&)>
void ReadMMSTimeValue(OctetReader& in, CMMSHeader& header)
{
    OctetReader value(Wsp::DecodeSizedValue(in));
    const MMSTimeValue_s time{value.takeOctet(), Wsp::DecodeIntegerValue(value)};
    if (!value.failed())
        (header.*store)(time);
}

void ReadSenderInfo(OctetReader& in, CMMSHeader& header)
{
    OctetReader value(Wsp::DecodeSizedValue(in));
    NullableText<char> address;
    if (value.accept(kAddressPresent))
        address = Wsp::DecodeEncodedString(value);
    header.SetFrom(textOrNull(address));
}

void ReadMessageClass(OctetReader& in, CMMSHeader& header)
{
    if (in.peek() < MMSMessageClass_s::kPersonal)
        header.SetMessageClass({0, Wsp::DecodeEncodedString(in)});
    else if (const std::uint8_t octet = in.takeOctet(); octet <= MMSMessageClass_s::kAuto)
        header.SetMessageClass({octet, std::nullopt});
}

void readRelatedParameters(OctetReader& parameters, CMMSHeader& header)
{
    while (!parameters.atEnd()) {
        const std::optional<std::uint8_t> code = readParameterName(parameters);
        if (code == kStartParameter)
            header.SetStartParam(textOrNull(readParameterText(parameters)));
        else if (code == kTypeParameter)
            header.SetStartParamType(textOrNull(readParameterText(parameters)));
        else
            Wsp::SkipValue(parameters);
    }
}

/// The content type's octet as a well-known code carries it; 0 for a type that has none.
std::uint8_t readMediaType(OctetReader& in)
{
    if (in.peek() & Wsp::kShortIntegerFlag || in.peek() < Wsp::kFirstTextOctet)
        return in.takeOctet();
    const ContentType* known = contentTypeByName(in.takeText());
    return known ? known->code | Wsp::kShortIntegerFlag : 0;
}

void ReadContentType(OctetReader& in, CMMSHeader& header)
{
    header.SetStartParam(nullptr);
    header.SetStartParamType(nullptr);
    if (in.peek() & Wsp::kShortIntegerFlag) {
        header.SetContentType(in.takeOctet());
    } else if (in.peek() >= Wsp::kFirstTextOctet) {
        in.takeText();
        header.SetContentType(0);
    } else {
        OctetReader value(Wsp::DecodeSizedValue(in));
        header.SetContentType(readMediaType(value));
        if (header.GetContentType() == kMultipartRelated)
            readRelatedParameters(value, header);
    }
}

struct FieldReader
{
    HeaderField code;
    void (*read)(OctetReader&, CMMSHeader&);
};

constexpr FieldReader kFieldReaders[] = {
    {kFieldBcc, readWideText<&CMMSHeader::AddBCC>},
    {kFieldCc, readWideText<&CMMSHeader::AddCC>},
    {kFieldContentLocation, readText<&CMMSHeader::SetContentLocation>},
    {kFieldContentType, ReadContentType},
    {kFieldDate, readInteger<&CMMSHeader::SetDate>},
    {kFieldDeliveryReport, readOctet<&CMMSHeader::SetDeliveryReport>},
    {kFieldDeliveryTime, ReadMMSTimeValue<&CMMSHeader::SetDeliveryTime>},
    {kFieldExpiry, ReadMMSTimeValue<&CMMSHeader::SetExpiryTime>},
    {kFieldFrom, ReadSenderInfo},
    {kFieldMessageClass, ReadMessageClass},
    {kFieldMessageId, readText<&CMMSHeader::SetMessageID>},
    {kFieldMessageType, readOctet<&CMMSHeader::SetMessageType>},
    {kFieldVersion, readOctet<&CMMSHeader::SetVersion>},
    {kFieldMessageSize, readInteger<&CMMSHeader::SetMessageSize>},
    {kFieldPriority, readOctet<&CMMSHeader::SetPriority>},
    {kFieldReadReport, readOctet<&CMMSHeader::SetReadReport>},
    {kFieldReportAllowed, readOctet<&CMMSHeader::SetReportAllowed>},
    {kFieldResponseStatus, readOctet<&CMMSHeader::SetResponseStatus>},
    {kFieldResponseText, readText<&CMMSHeader::SetResponseText>},
    {kFieldSenderVisibility, readOctet<&CMMSHeader::SetSenderVisibility>},
    {kFieldStatus, readOctet<&CMMSHeader::SetStatus>},
    {kFieldSubject, readWideText<&CMMSHeader::SetSubject>},
    {kFieldTo, readWideText<&CMMSHeader::AddTo>},
    {kFieldTransactionId, readText<&CMMSHeader::SetTransactionID>},
};

void readField(std::uint8_t code, OctetReader& in, CMMSHeader& header)
{
    const auto field = std::ranges::find(kFieldReaders, code, &FieldReader::code);
    if (field != std::end(kFieldReaders))
        field->read(in, header);
    else if (code > kFieldTransactionId)
        Wsp::SkipValue(in);
    // Lower octets are the characters of an application's own header: passed over one by one.
}

} // namespace

bool readHeader(OctetReader& in, CMMSHeader& header)
{
    if (in.peek() != kFieldMessageType)
        return false;
    while (!in.atEnd()) {
        const std::uint8_t code = in.takeOctet();
        readField(code, in, header);
        if (code == kFieldContentType)
            return !in.failed();
    }
    return false;
}

} // namespace gantry
