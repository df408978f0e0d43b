#pragma once

#include <cstdint>
#include <string_view>

namespace gantry {

/// The header fields that the codec keeps (OMA MMS encapsulation, table 12).
enum HeaderField : std::uint8_t {
    kFieldBcc = 0x81,
    kFieldCc = 0x82,
    kFieldContentLocation = 0x83,
    kFieldContentType = 0x84,
    kFieldDate = 0x85,
    kFieldDeliveryReport = 0x86,
    kFieldDeliveryTime = 0x87,
    kFieldExpiry = 0x88,
    kFieldFrom = 0x89,
    kFieldMessageClass = 0x8A,
    kFieldMessageId = 0x8B,
    kFieldMessageType = 0x8C,
    kFieldVersion = 0x8D,
    kFieldMessageSize = 0x8E,
    kFieldPriority = 0x8F,
    kFieldReadReport = 0x90,
    kFieldReportAllowed = 0x91,
    kFieldResponseStatus = 0x92,
    kFieldResponseText = 0x93,
    kFieldSenderVisibility = 0x94,
    kFieldStatus = 0x95,
    kFieldSubject = 0x96,
    kFieldTo = 0x97,
    kFieldTransactionId = 0x98,
};

constexpr std::uint8_t kAddressPresent = 0x80;
constexpr std::uint8_t kInsertAddress = 0x81;
constexpr std::u16string_view kPhoneNumberSuffix = u"/TYPE=PLMN";

constexpr std::uint8_t kMultipartMixed = 0xA3;
constexpr std::uint8_t kMultipartRelated = 0xB3;
constexpr std::uint8_t kTypeParameter = 0x89;
constexpr std::uint8_t kStartParameter = 0x8A;

} // namespace gantry
