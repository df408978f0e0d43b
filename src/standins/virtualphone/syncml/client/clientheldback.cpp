// What a two-way session, or a one-way one from the server, does with the new items that a session
// cut short sent: a server that took them there may keep them without the phone's ids and send them
// back as its own. They are held back, and a copy that the server sends back is taken for the item
// it is.

#include "virtualphone/syncml/client/clientsession.h"

#include "virtualphone/content/storedform.h"
#include "virtualphone/syncml/client/commandparts.h"
#include "virtualphone/syncml/client/stores.h"

#include <algorithm>

namespace virtualphone::syncml {
namespace {

using namespace phone;

/// The order in which an item's fields are compared: a server may give them in another.
bool fieldBefore(const Field& left, const Field& right)
{
    return std::tuple(left.category, left.subType, left.value.index(), left.text())
           < std::tuple(right.category, right.subType, right.value.index(), right.text());
}

/// The item with its fields in the order in which they are compared.
template<typename WithFields>
WithFields sorted(WithFields item)
{
    std::ranges::stable_sort(item.fields, fieldBefore);
    return item;
}

/// Whether a server's item holds what the phone sent of one of its own, its fields in whatever
/// order.
bool isCopy(const Content& sent, const Content& arrived)
{
    if (sent.index() != arrived.index())
        return false;
    if (const auto* contact = std::get_if<Contact>(&sent))
        return sorted(*contact) == sorted(std::get<Contact>(arrived));
    if (const auto* entry = std::get_if<CalendarEntry>(&sent))
        return sorted(*entry) == sorted(std::get<CalendarEntry>(arrived));
    return toStoredForm(sent) == toStoredForm(arrived);
}

} // namespace

bool ClientSession::loadOffered(StoreSession& session)
{
    if (!m_settings.pairsAfterCut)
        return true;
    const std::optional<std::vector<Offered>> offered =
        m_state.offered(session.store->name.toByteArray());
    if (!offered)
        return false;
    for (const Offered& item : *offered)
        session.offered[item.number] = item.data;
    return true;
}

bool ClientSession::holdsBack(StoreSession& session, ItemNumber number, std::uint32_t reason,
                              std::uint32_t folderId)
{
    // Another mode sends every item, or leaves the server nothing to send back.
    if (session.mode != kTwoWay)
        return false;
    const auto offered = session.offered.find(number);
    if (offered == session.offered.end())
        return false;
    const std::optional<Arrived> sent = fromData(*session.store, m_settings.notes, offered->second);
    if (!sent)
        return false;
    session.heldBack.push_back(
        {number, folderId, sent->content, reason == CA_REASON_ITEM_DELETED, false});
    return true;
}

void ClientSession::holdBackAllOffered(StoreSession& session)
{
    for (const auto& [number, data] : session.offered) {
        const std::optional<Arrived> sent = fromData(*session.store, m_settings.notes, data);
        if (!sent)
            continue;
        const std::optional<Item> now = m_items.find(number);
        session.heldBack.push_back(
            {number, now ? now->place.folderId : kFolderRoot, sent->content, !now, false});
    }
}

std::optional<int> ClientSession::pairWithHeldBack(StoreSession& session, const QByteArray& source,
                                                   const QByteArray& data)
{
    // The server's copy is read as it would take the place of the phone's own item, so that what
    // its text leaves open, such as the kind of an alarm that it gives in both forms, is as the
    // phone sent it.
    const auto held = std::ranges::find_if(session.heldBack, [&](const HeldBack& item) {
        if (item.isPaired)
            return false;
        const std::optional<Arrived> copy =
            fromData(*session.store, m_settings.notes, data, nullptr, &item.sent);
        return copy && isCopy(item.sent, copy->content);
    });
    if (held == session.heldBack.end() || source.isEmpty())
        return std::nullopt;
    held->isPaired = true;
    if (!held->isDeleted)
        learn(session, held->number);
    session.mappings.push_back({source, locUriOf(session, held->number, held->folderId)});
    return kOk;
}

void ClientSession::settleHeldBack(StoreSession& session)
{
    if (session.mode == kOneWayFromServer) {
        settleAfterOneWay(session);
        return;
    }
    for (const HeldBack& item : session.heldBack) {
        if (item.isDeleted) {
            // The server may hold it under the phone's id; a deletion of what it lacks is done.
            session.held.push_back({item.number, CA_REASON_ITEM_DELETED});
            continue;
        }
        if (item.isPaired) {
            const std::optional<Item> now = m_items.find(item.number);
            if (now && !isCopy(item.sent, now->content))
                session.held.push_back({item.number, CA_REASON_ITEM_UPDATED});
            continue;
        }
        // The server never took it, or keeps it under the phone's id: either takes it again.
        const bool isKnown = session.known.contains(item.number);
        session.held.push_back(
            {item.number, isKnown ? CA_REASON_ITEM_UPDATED : CA_REASON_ITEM_ADDED});
        if (const std::optional<Item> now = m_items.find(item.number))
            session.report.notSent.append(
                describeItem(m_items.uidOf(item.number), *now)
                + u": sent in a session that was cut short, and not sent back by the server;"
                  " offered again in the next session"_qs);
    }
    session.heldBack.clear();
}

void ClientSession::settleAfterOneWay(StoreSession& session)
{
    // The log tells an item added since the anchor as new, which a server that holds its copy
    // under the phone's id would take again; one whose copy did not come back goes as new.
    for (const HeldBack& item : session.heldBack) {
        if (item.isPaired)
            session.held.push_back(
                {item.number, item.isDeleted ? CA_REASON_ITEM_DELETED : CA_REASON_ITEM_UPDATED});
    }
    session.heldBack.clear();
}

void ClientSession::noteOffering(StoreSession& session, ItemNumber number, const QByteArray& data)
{
    if (m_settings.pairsAfterCut)
        session.offering.push_back({number, data});
}

bool ClientSession::keepOffering()
{
    return std::ranges::all_of(m_stores, [&](StoreSession& session) {
        if (session.offering.empty())
            return true;
        if (!m_state.offer(session.store->name.toByteArray(), session.offering))
            return false;
        session.offering.clear();
        return true;
    });
}

} // namespace virtualphone::syncml
