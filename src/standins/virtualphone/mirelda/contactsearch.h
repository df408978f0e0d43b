#pragma once

#include "virtualphone/mirelda/contentsession.h"

#include <deque>

namespace virtualphone {

/// The one field of a search's filter.
class ContactFilter
{
public:
    /// Nothing unless `filter` holds a field.
    static std::optional<ContactFilter> from(const phone::CA_DATA_CONTACT& filter, bool isExact);

    /// The contacts that fit, in the order in which they were added.
    std::vector<Item> search(ItemStore& store) const;

private:
    std::vector<Item> candidates(ItemStore& store) const;
    bool looksAt(const Field& field) const;
    bool fits(const Field& field) const;

    std::uint32_t m_category = phone::kCategoryAny;
    std::uint32_t m_subType = phone::field::kAny;
    QString m_text;
    bool m_isExact = false;
};

/// What stands behind a find handle: the hits that were not fetched yet.
class ContactSearch : public HandleObject
{
public:
    ContactSearch(std::shared_ptr<ContentSession> session, const std::vector<Item>& hits);

    ContentSession& session() const { return *m_session; }
    std::optional<Item> takeNext();

private:
    const std::shared_ptr<ContentSession> m_session;
    const HandleTicket m_ticket;
    std::mutex m_mutex;
    std::deque<Item> m_hits;
};

} // namespace virtualphone
