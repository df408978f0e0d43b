#include "gantry/codec/headerfields.h"
#include "gantry/codec/headerformat.h"
#include "gantry/contenttypes.h"
#include "gantry/wsp/wspencoding.h"

namespace gantry {
namespace {

using Wsp = CWSPEncoding;
using NextRecipient = const char16_t* (CMMSHeader::*)(int&) const;

void appendOctetField(HeaderField field, std::uint8_t value, Octets& out)
{
    out.push_back(field);
    out.push_back(value);
}

void appendSizedField(HeaderField field, const Octets& value, Octets& out)
{
    out.push_back(field);
    Wsp::EncodeValueLength(value.size(), out);
    out.insert(out.end(), value.begin(), value.end());
}

/// Whatever is not an e-mail address is marked as a phone number.
std::u16string AppendPLMNandAlloc(std::u16string address)
{
    if (address.find(u'@') == address.npos)
        address += kPhoneNumberSuffix;
    return address;
}

void appendAddress(const char16_t* address, Octets& out)
{
    Wsp::EncodeEncodedString(AppendPLMNandAlloc(address), out, true);
}

void appendSender(const char16_t* sender, Octets& out)
{
    Octets value{sender ? kAddressPresent : kInsertAddress};
    if (sender)
        appendAddress(sender, value);
    appendSizedField(kFieldFrom, value, out);
}

void appendRecipients(HeaderField field, const CMMSHeader& header, NextRecipient next, Octets& out)
{
    for (int index = 0; index >= 0;) {
        if (const char16_t* address = (header.*next)(index)) {
            out.push_back(field);
            appendAddress(address, out);
        }
    }
}

void appendContentType(const char* startParameter, Octets& out)
{
    if (!startParameter) {
        appendOctetField(kFieldContentType, kMultipartMixed, out);
        return;
    }
    Octets value{kMultipartRelated, kTypeParameter};
    Wsp::EncodeTokenText(MapTypeCodeToMimeString(kTypeSmil), value);
    value.push_back(kStartParameter);
    Wsp::EncodeTokenText(startParameter, value);
    appendSizedField(kFieldContentType, value, out);
}

} // namespace

Octets encodeHeader(CMMSHeader& header)
{
    Octets out;
    appendOctetField(kFieldMessageType, header.GetMessageType(), out);
    out.push_back(kFieldTransactionId);
    Wsp::EncodeTokenText(header.GetTransactionID(), out);
    appendOctetField(kFieldVersion, header.GetVersion(), out);
    appendSender(header.GetFrom(), out);
    if (header.GetDate() != 0) {
        out.push_back(kFieldDate);
        Wsp::EncodeIntegerValue(header.GetDate(), out);
    }
    appendRecipients(kFieldTo, header, &CMMSHeader::GetNextTo, out);
    appendRecipients(kFieldCc, header, &CMMSHeader::GetNextCC, out);
    appendRecipients(kFieldBcc, header, &CMMSHeader::GetNextBCC, out);
    if (const char16_t* subject = header.GetSubject(); subject && *subject) {
        out.push_back(kFieldSubject);
        Wsp::EncodeEncodedString(subject, out, true);
    }
    appendContentType(header.GetStartParam(), out);
    return out;
}

} // namespace gantry
