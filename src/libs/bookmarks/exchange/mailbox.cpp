#include "bookmarks/exchange/mailbox.h"

#include "bookmarks/exchange/exchangenames.h"

#include "syncmodel/results.h"

#include "platform/sections/sharedsection.h"

#include <QtEndian>

#include <cstring>

namespace bookmarks::exchange {

namespace {

constexpr std::size_t kLengthSize = 4;

std::int32_t takeFrom(const std::byte* data, std::size_t size, QByteArray* payload)
{
    if (size < kLengthSize)
        return syncmodel::E_FAIL;
    const std::uint32_t length = qFromLittleEndian<std::uint32_t>(data);
    if (length > kMailboxCapacity || length > size - kLengthSize)
        return kOutOfMemory;
    *payload = QByteArray(reinterpret_cast<const char*>(data) + kLengthSize, qsizetype(length));
    return syncmodel::S_OK;
}

} // namespace

CMailbox::CMailbox(std::unique_ptr<platform::SharedSection> section)
    : m_section(std::move(section))
{}

CMailbox::~CMailbox() = default;

std::unique_ptr<CMailbox> CMailbox::Create()
{
    auto section = platform::SharedSection::create(kGlobalSectionName, kMailboxSize);
    if (!section)
        section = platform::SharedSection::create(kLocalSectionName, kMailboxSize);
    if (!section)
        return nullptr;
    return std::unique_ptr<CMailbox>(new CMailbox(std::move(section)));
}

std::unique_ptr<CMailbox> CMailbox::Open()
{
    auto section = platform::SharedSection::open(kGlobalSectionName, kMailboxSize);
    if (!section)
        section = platform::SharedSection::open(kLocalSectionName, kMailboxSize);
    if (!section)
        return nullptr;
    return std::unique_ptr<CMailbox>(new CMailbox(std::move(section)));
}

std::int32_t CMailbox::Put(const QByteArray& payload)
{
    if (std::size_t(payload.size()) > kMailboxCapacity)
        return syncmodel::E_FAIL;
    std::byte* data = m_section->data();
    qToLittleEndian<std::uint32_t>(std::uint32_t(payload.size()), data);
    std::memcpy(data + kLengthSize, payload.constData(), std::size_t(payload.size()));
    return syncmodel::S_OK;
}

std::int32_t CMailbox::Take(QByteArray* payload)
{
    std::byte* data = m_section->data();
    const std::int32_t taken = takeFrom(data, m_section->size(), payload);
    if (taken == syncmodel::S_OK)
        std::memset(data, 0, kLengthSize + std::size_t(payload->size()));
    return taken;
}

void CMailbox::Clear()
{
    m_section->clear();
}

std::int32_t TakePayload(const QByteArray& mailbox, QByteArray* payload)
{
    return takeFrom(reinterpret_cast<const std::byte*>(mailbox.constData()),
                    std::size_t(mailbox.size()), payload);
}

} // namespace bookmarks::exchange
