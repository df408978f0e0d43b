#include "gantry/mmsheader.h"

#include "gantry/codec/headerfields.h"
#include "gantry/wsp/codepages.h"

#include <algorithm>
#include <ctime>

namespace gantry {
namespace {

using WideText = NullableText<char16_t>;
using Recipients = std::vector<WideText>;

constexpr int kNoMinorVersion = 15;
constexpr int kVersionStringRoom = 5;

WideText withoutAddressType(WideText text)
{
    if (text)
        text->resize(std::min(text->size(), text->find(kPhoneNumberSuffix)));
    return text;
}

WideText storedForm(const char16_t* text)
{
    return withoutAddressType(copyUnlessEmpty(text));
}

WideText storedForm(const char* utf8)
{
    return utf8 ? withoutAddressType(toWide(utf8)) : std::nullopt;
}

template<typename Char>
void addRecipient(Recipients& list, const Char* address)
{
    if (address)
        list.push_back(storedForm(address));
}

const char16_t* nextRecipient(const Recipients& list, int& index)
{
    if (index < 0 || index >= std::ssize(list)) {
        index = -1;
        return nullptr;
    }
    return textOrNull(list[index++]);
}

template<typename Char>
int lengthOf(const NullableText<Char>& text)
{
    return text ? int(text->size()) : 0;
}

} // namespace

CMMSHeader::CMMSHeader()
{
    m_fields.messageType = kMessageTypeSendRequest;
    m_fields.version = kMmsVersion12;
    AutoGenerateTransactionID();
}

CMMSHeader::CMMSHeader(CMMSHeader& source)
{
    source.GetTransactionID();
    m_fields = source.m_fields;
    for (Recipients* list : {&m_fields.to, &m_fields.cc, &m_fields.bcc})
        std::erase(*list, std::nullopt);
}

CMMSHeader::~CMMSHeader() = default;

void CMMSHeader::ClearHeaderData()
{
    m_fields = {};
}

void CMMSHeader::SetVersion(int major, int minor)
{
    m_fields.version = std::uint8_t(0x80 | major << 4 | (minor == 0 ? kNoMinorVersion : minor));
}

int CMMSHeader::GetVersionString(char16_t* buffer, int size) const
{
    if (!buffer || size < kVersionStringRoom)
        return 0;
    const int major = m_fields.version >> 4 & 0x07;
    const int minor = m_fields.version & 0x0F;
    const std::string text =
        std::to_string(major) + '.' + std::to_string(minor == kNoMinorVersion ? 0 : minor);
    *std::ranges::copy(text, buffer).out = u'\0';
    return int(text.size());
}

void CMMSHeader::SetFrom(const char16_t* address)
{
    m_fields.from = storedForm(address);
}

void CMMSHeader::SetFrom(const char* address)
{
    m_fields.from = storedForm(address);
}

void CMMSHeader::SetSubject(const char16_t* subject)
{
    m_fields.subject = storedForm(subject);
}

void CMMSHeader::SetSubject(const char* subject)
{
    m_fields.subject = storedForm(subject);
}

void CMMSHeader::AddTo(const char16_t* address)
{
    addRecipient(m_fields.to, address);
}

void CMMSHeader::AddTo(const char* address)
{
    addRecipient(m_fields.to, address);
}

void CMMSHeader::AddCC(const char16_t* address)
{
    addRecipient(m_fields.cc, address);
}

void CMMSHeader::AddCC(const char* address)
{
    addRecipient(m_fields.cc, address);
}

void CMMSHeader::AddBCC(const char16_t* address)
{
    addRecipient(m_fields.bcc, address);
}

void CMMSHeader::AddBCC(const char* address)
{
    addRecipient(m_fields.bcc, address);
}

const char16_t* CMMSHeader::GetNextTo(int& index) const
{
    return nextRecipient(m_fields.to, index);
}

const char16_t* CMMSHeader::GetNextCC(int& index) const
{
    return nextRecipient(m_fields.cc, index);
}

const char16_t* CMMSHeader::GetNextBCC(int& index) const
{
    return nextRecipient(m_fields.bcc, index);
}

void CMMSHeader::SetStartParam(const char* contentId)
{
    if (contentId && *contentId != '<')
        m_fields.startParam = '<' + std::string(contentId) + '>';
    else
        m_fields.startParam = copyUnlessEmpty(contentId);
}

const char* CMMSHeader::GetTransactionID()
{
    return m_fields.transactionId ? m_fields.transactionId->c_str() : AutoGenerateTransactionID();
}

const char* CMMSHeader::AutoGenerateTransactionID()
{
    return m_fields.transactionId.emplace(std::to_string(std::int32_t(std::time(nullptr)))).c_str();
}

int CMMSHeader::CountRecipients(bool to, bool cc, bool bcc) const
{
    return int((to ? m_fields.to.size() : 0) + (cc ? m_fields.cc.size() : 0)
               + (bcc ? m_fields.bcc.size() : 0));
}

bool CMMSHeader::RecipientExists(const char16_t* address, bool to, bool cc, bool bcc) const
{
    const WideText wanted = copyUnlessEmpty(address);
    if (!wanted)
        return false;
    const auto holds = [&](const Recipients& list) {
        return std::ranges::find(list, wanted) != list.end();
    };
    return (to && holds(m_fields.to)) || (cc && holds(m_fields.cc)) || (bcc && holds(m_fields.bcc));
}

int CMMSHeader::GetHeaderSize() const
{
    constexpr int kFieldOverhead = 2;
    int size = lengthOf(m_fields.subject) + kFieldOverhead;
    size += lengthOf(m_fields.from) + kFieldOverhead + (m_fields.from ? 1 : 0);
    for (const Recipients* list : {&m_fields.to, &m_fields.cc}) {
        for (const WideText& address : *list)
            size += lengthOf(address) + kFieldOverhead;
    }
    size += lengthOf(m_fields.messageId) + kFieldOverhead;
    return size + lengthOf(m_fields.transactionId) + kFieldOverhead;
}

} // namespace gantry
