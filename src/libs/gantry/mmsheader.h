#pragma once

#include "gantry/nullabletext.h"
#include "platform/export.h"

#include <cstdint>
#include <vector>

namespace gantry {

constexpr std::uint8_t kMessageTypeSendRequest = 0x80;
constexpr std::uint8_t kMessageTypeRetrieveConfirmation = 0x84;
constexpr std::uint8_t kMmsVersion12 = 0x92;

struct MMSTimeValue_s
{
    static constexpr std::uint8_t kAbsolute = 0x80;
    static constexpr std::uint8_t kRelative = 0x81;

    std::uint8_t token = 0;  ///< 0 when the time is not given.
    std::uint32_t value = 0; ///< Seconds since 1970, or from now.
};

struct MMSMessageClass_s
{
    static constexpr std::uint8_t kPersonal = 0x80;
    static constexpr std::uint8_t kAdvertisement = 0x81;
    static constexpr std::uint8_t kInformational = 0x82;
    static constexpr std::uint8_t kAuto = 0x83;

    std::uint8_t classOctet = 0; ///< 0 when the class is a text.
    NullableText<char> text;
};

/// The header of one multimedia message. Octet fields hold the value as it is on the wire, 0 for
/// "not given". A text getter answers null for an absent field; its pointer is valid until the
/// field changes. Eight-bit addresses and subjects are UTF-8. Addresses are kept without their
/// "/TYPE=PLMN".
class KAVREL_EXPORT CMMSHeader
{
public:
    /// A send request of version 1.2 with a fresh transaction id.
    CMMSHeader();
    virtual ~CMMSHeader();
    /// The copy has the transaction id of the source, which gets one first if it has none.
    CMMSHeader(CMMSHeader& source);
    CMMSHeader& operator=(const CMMSHeader&) = delete;

    /// Clears every field, message type, version and transaction id included.
    void ClearHeaderData();

    /// Seconds since 1970, UTC.
    std::uint32_t GetDate() const { return m_fields.date; }
    void SetDate(std::uint32_t date) { m_fields.date = date; }
    std::uint32_t GetMessageSize() const { return m_fields.messageSize; }
    void SetMessageSize(std::uint32_t size) { m_fields.messageSize = size; }

    std::uint8_t GetMessageType() const { return m_fields.messageType; }
    void SetMessageType(std::uint8_t octet) { m_fields.messageType = octet; }
    std::uint8_t GetPriority() const { return m_fields.priority; }
    void SetPriority(std::uint8_t octet) { m_fields.priority = octet; }
    std::uint8_t GetSenderVisibility() const { return m_fields.senderVisibility; }
    void SetSenderVisibility(std::uint8_t octet) { m_fields.senderVisibility = octet; }
    std::uint8_t GetDeliveryReport() const { return m_fields.deliveryReport; }
    void SetDeliveryReport(std::uint8_t octet) { m_fields.deliveryReport = octet; }
    std::uint8_t GetReadReport() const { return m_fields.readReport; }
    void SetReadReport(std::uint8_t octet) { m_fields.readReport = octet; }
    std::uint8_t GetReportAllowed() const { return m_fields.reportAllowed; }
    void SetReportAllowed(std::uint8_t octet) { m_fields.reportAllowed = octet; }
    std::uint8_t GetResponseStatus() const { return m_fields.responseStatus; }
    void SetResponseStatus(std::uint8_t octet) { m_fields.responseStatus = octet; }
    std::uint8_t GetStatus() const { return m_fields.status; }
    void SetStatus(std::uint8_t octet) { m_fields.status = octet; }
    std::uint8_t GetContentType() const { return m_fields.contentType; }
    void SetContentType(std::uint8_t octet) { m_fields.contentType = octet; }

    std::uint8_t GetVersion() const { return m_fields.version; }
    void SetVersion(std::uint8_t octet) { m_fields.version = octet; }
    void SetVersion(int major, int minor);
    /// Writes "1.2" and answers its length; 0 when the buffer has fewer than five characters.
    int GetVersionString(char16_t* buffer, int size) const;

    const char16_t* GetFrom() const { return textOrNull(m_fields.from); }
    void SetFrom(const char16_t* address);
    void SetFrom(const char* address);
    const char16_t* GetSubject() const { return textOrNull(m_fields.subject); }
    void SetSubject(const char16_t* subject);
    void SetSubject(const char* subject);

    const char* GetResponseText() const { return textOrNull(m_fields.responseText); }
    void SetResponseText(const char* text) { m_fields.responseText = copyUnlessEmpty(text); }
    const char* GetMessageID() const { return textOrNull(m_fields.messageId); }
    void SetMessageID(const char* text) { m_fields.messageId = copyUnlessEmpty(text); }
    const char* GetContentLocation() const { return textOrNull(m_fields.contentLocation); }
    void SetContentLocation(const char* text) { m_fields.contentLocation = copyUnlessEmpty(text); }
    const char* GetStartParamType() const { return textOrNull(m_fields.startParamType); }
    void SetStartParamType(const char* text) { m_fields.startParamType = copyUnlessEmpty(text); }

    /// The Content-ID of the presentation, in angle brackets; the setter adds missing ones.
    const char* GetStartParam() const { return textOrNull(m_fields.startParam); }
    void SetStartParam(const char* contentId);

    /// Never null: an id is generated when there is none.
    const char* GetTransactionID();
    void SetTransactionID(const char* text) { m_fields.transactionId = copyUnlessEmpty(text); }
    const char* AutoGenerateTransactionID();

    MMSTimeValue_s GetDeliveryTime() const { return m_fields.deliveryTime; }
    void SetDeliveryTime(const MMSTimeValue_s& time) { m_fields.deliveryTime = time; }
    MMSTimeValue_s GetExpiryTime() const { return m_fields.expiryTime; }
    void SetExpiryTime(const MMSTimeValue_s& time) { m_fields.expiryTime = time; }
    MMSMessageClass_s GetMessageClass() const { return m_fields.messageClass; }
    void SetMessageClass(const MMSMessageClass_s& value) { m_fields.messageClass = value; }

    void AddTo(const char16_t* address);
    void AddTo(const char* address);
    void AddCC(const char16_t* address);
    void AddCC(const char* address);
    void AddBCC(const char16_t* address);
    void AddBCC(const char* address);

    /// Start with index 0 and stop when it comes back as -1. An entry itself may be null.
    const char16_t* GetNextTo(int& index) const;
    const char16_t* GetNextCC(int& index) const;
    const char16_t* GetNextBCC(int& index) const;

    void ClearTo() { m_fields.to.clear(); }
    void ClearCC() { m_fields.cc.clear(); }
    void ClearBCC() { m_fields.bcc.clear(); }

    int CountRecipients(bool to, bool cc, bool bcc) const;
    bool RecipientExists(const char16_t* address, bool to, bool cc, bool bcc) const;

    /// An estimate, in characters. Bcc entries do not count.
    int GetHeaderSize() const;

private:
    struct Fields
    {
        std::uint32_t date = 0;
        std::uint32_t messageSize = 0;
        std::uint8_t messageType = 0;
        std::uint8_t version = 0;
        std::uint8_t priority = 0;
        std::uint8_t senderVisibility = 0;
        std::uint8_t deliveryReport = 0;
        std::uint8_t readReport = 0;
        std::uint8_t reportAllowed = 0;
        std::uint8_t responseStatus = 0;
        std::uint8_t status = 0;
        std::uint8_t contentType = 0;
        NullableText<char16_t> from;
        NullableText<char16_t> subject;
        NullableText<char> responseText;
        NullableText<char> startParam;
        NullableText<char> startParamType;
        NullableText<char> transactionId;
        NullableText<char> messageId;
        NullableText<char> contentLocation;
        std::vector<NullableText<char16_t>> to;
        std::vector<NullableText<char16_t>> cc;
        std::vector<NullableText<char16_t>> bcc;
        MMSMessageClass_s messageClass;
        MMSTimeValue_s expiryTime;
        MMSTimeValue_s deliveryTime;
    };

    Fields m_fields;
};

} // namespace gantry
