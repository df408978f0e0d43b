/*
 * Ties one kind of a phone's items to the link, the store and the notifier that serve it. Calls
 * pass through enter() first, then reach the store under one mutex. Closing sets a stop source
 * whose token goes along with the calls to the link.
 */
#include "virtualphone/mirelda/contentsession.h"

#include "virtualphone/content/records.h"

namespace virtualphone {

using phone::Code;

ContentSession::ContentSession(std::shared_ptr<PhoneLink> link, Kind kind)
    : m_link(std::move(link))
    , m_kind(kind)
    , m_ticket(m_link->serial(), "content")
    , m_store(m_link->serial())
    , m_notifier(m_link, kind)
{}

Code ContentSession::enter(const char* function) const
{
    // Asked before the link, so that a closed session answers as an invalid handle whatever state
    // the phone is in.
    if (m_closing.stop_requested())
        return phone::ESARV_INVALID_HANDLE;
    return m_link->enter(function, m_closing.get_token());
}

Code ContentSession::proceed(const char* function) const
{
    return m_link->proceed(function, m_closing.get_token());
}

ItemNumber ContentSession::numberOf(const phone::CA_ITEM_ID& id) const
{
    return id.uid ? m_store.numberOf(QByteArrayView(id.uid, id.uidLength)) : 0;
}

// The mutex is held while `writes` runs and is not recursive: `writes` must use the store it is
// given, and not call query(), transact() or endReading() on this session.
Code ContentSession::transact(const std::function<Code(ItemStore&)>& writes)
{
    const std::lock_guard lock(m_mutex);
    return m_store.transact([&] { return writes(m_store); });
}

void ContentSession::endReading()
{
    const std::lock_guard lock(m_mutex);
    m_store.endReading();
}

bool ContentSession::canFill(std::uint32_t format, const void* record) const
{
    if (format == phone::kFormatVersit)
        return record && m_kind == Kind::Contact;
    return format == phone::kFormatRecord && isRecordOf(m_kind, record);
}

void ContentSession::close()
{
    m_closing.request_stop();
    m_notifier.stop();
}

} // namespace virtualphone
