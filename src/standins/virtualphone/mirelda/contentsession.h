#pragma once

#include "virtualphone/content/itemstore.h"
#include "virtualphone/core/family.h"
#include "virtualphone/core/handleticket.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/mirelda/notifier.h"

namespace virtualphone {

/// What stands behind a content handle: one kind of item of one phone. Thread-safe.
class ContentSession : public HandleObject
{
public:
    ContentSession(std::shared_ptr<PhoneLink> link, Kind kind);

    Kind kind() const { return m_kind; }
    const PhoneLink& link() const { return *m_link; }
    Notifier& notifier() { return m_notifier; }

    /// PhoneLink::enter() and proceed(), which closing the handle interrupts.
    phone::Code enter(const char* function) const;
    phone::Code proceed(const char* function) const;

    QByteArray uidOf(ItemNumber number) const { return m_store.uidOf(number); }
    ItemNumber numberOf(const phone::CA_ITEM_ID& id) const;

    /// What `queries(store)` answers, unless the store failed.
    template<typename Queries>
    auto query(Queries queries)
    {
        const std::lock_guard lock(m_mutex);
        return m_store.reading([&] { return queries(m_store); });
    }

    phone::Code transact(const std::function<phone::Code(ItemStore&)>& writes);
    /// As an operation ends: a later read sees what others wrote meanwhile.
    void endReading();

    /// Whether `record` can take one of this session's items in `format`.
    bool canFill(std::uint32_t format, const void* record) const;

    void close() override;

private:
    const std::shared_ptr<PhoneLink> m_link;
    const Kind m_kind;
    const HandleTicket m_ticket;
    std::stop_source m_closing;
    std::mutex m_mutex;
    ItemStore m_store;
    Notifier m_notifier;
};

} // namespace virtualphone
