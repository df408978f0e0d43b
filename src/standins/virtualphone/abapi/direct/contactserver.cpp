/*
 * Serves the contacts of one phone by location. Each call picks the phone anew through
 * directPhone(), opens a link to it and reads its locations, so only the status and the last
 * fetched location outlast a call. Changes run inside a store transaction, and the locations are
 * saved after it succeeds. Every failure passes a status to failed(), which keeps it in m_status
 * beside the returned code.
 */
#include "virtualphone/abapi/direct/contactserver.h"

#include "phone/api/conversions.h"
#include "platform/settings.h"
#include "virtualphone/abapi/direct/contactlocations.h"
#include "virtualphone/content/editor.h"
#include "virtualphone/content/textsizes.h"
#include "virtualphone/core/pcsession.h"
#include "virtualphone/core/phonestore.h"

namespace virtualphone {
namespace {

using namespace phone;

DirectContact::Sizes sizesOf(const PhoneState& phone)
{
    return {textSize(&phone, TextKind::ContactName), textSize(&phone, TextKind::ContactText),
            textSize(&phone, TextKind::ContactNumber)};
}

/// How strongly a phone claims the direct servers: a session that the calling program holds with
/// it outweighs the suite's selection, which outweighs being plugged in at all.
constexpr int kNoClaim = 0;
// Each claim is a bit larger than all lower ones together, so the sums compare by the strongest
// claim: a plugged phone in session has 5, a plugged and selected one 3.
constexpr int kPlugged = 1;
constexpr int kSelected = 2;
constexpr int kInSession = 4;

int claimOf(const PhoneState& state, const QString& selected)
{
    if (!state.plugged)
        return kNoClaim;
    return kPlugged | (state.serial == selected ? kSelected : 0)
           | (isInOwnPcSession(state.serial) ? kInSession : 0);
}

} // namespace

std::optional<PhoneState> directPhone()
{
    const QString selected =
        platform::Settings(u"Kavrel"_qs, u"Portmoot"_qs).value(u"selectedPhone"_qs).toString();
    std::optional<PhoneState> found;
    int foundClaim = kNoClaim;
    for (PhoneState& state : loadPhones()) {
        const int claim = claimOf(state, selected);
        // Strictly greater, so that a phone without a claim is not chosen and the first of several
        // equal ones wins.
        if (claim > foundClaim) {
            foundClaim = claim;
            found = std::move(state);
        }
    }
    return found;
}

platform::Result<std::shared_ptr<PhoneLink>, Code> openDirectPhone(const char* function)
{
    const std::optional<PhoneState> phone = directPhone();
    if (!phone)
        return ESARV_DEVICE_NOT_FOUND;
    return PhoneLink::open(wide(phone->serial), nullptr, function);
}

// Records the status and passes the code through, so that a failure is one return statement. It
// hides phone::failed(), which tests a code and is therefore called by its full name in this
// class.
Code ContactServer::failed(Code code, std::int32_t status)
{
    m_status = status;
    return code;
}

Code ContactServer::fetch(ContactFetch mode, std::uint32_t& location,
                          platform::ComponentPtr<IPhoneContact>& contact)
{
    const auto link = openDirectPhone("PhoneContactServer::fetch");
    if (!link)
        return failed(link.error(), kDirectFailed);
    ItemStore items((*link)->serial());
    const auto locations =
        ContactLocations::read((*link)->serial(), items, (*link)->state()->limits.contacts);
    if (!locations)
        return failed(locations.error(), kDirectFailed);
    std::uint32_t wanted = location;
    // First and Next become a plain location here; any other mode takes the caller's. Next asks
    // for what follows m_lastFetched, so it goes on correctly even if that contact has been
    // removed since.
    if (mode == ContactFetch::First)
        wanted = locations->nextUsedAfter(0);
    else if (mode == ContactFetch::Next)
        wanted = locations->nextUsedAfter(m_lastFetched);
    const ItemNumber number = locations->numberAt(wanted);
    const auto item = items.reading([&] { return items.find(number); });
    if (!item)
        return failed(item.error(), kDirectFailed);
    // Past the last contact `wanted` is 0, which holds no number, so the end of a walk is reported
    // as an empty location.
    if (number == 0 || !*item)
        return failed(ESARV_ITEM_NOT_FOUND, kDirectLocationEmpty);
    // Reading may have placed contacts that had no location yet. They are saved before one is
    // given out, so that the same location finds the same contact next time.
    if (const Code code = locations->save(); phone::failed(code))
        return failed(code, kDirectFailed);
    // Set only on success, so a failed fetch leaves both the caller's location and the place in
    // the walk as they were.
    location = wanted;
    m_lastFetched = wanted;
    contact = platform::ComponentPtr<IPhoneContact>(
        new DirectContact(std::get<Contact>((*item)->content)));
    m_status = kDirectStatusOk;
    return SARV_OK;
}

Code ContactServer::store(std::uint32_t& location, IPhoneContact* contact)
{
    auto* direct = dynamic_cast<DirectContact*>(contact);
    if (!direct)
        return failed(ESARV_INVALID_POINTER, kDirectFailed);
    // The phone book takes a new contact only once it was told where the contact goes.
    if (!direct->isSetUp())
        return failed(ESARV_INVALID_PARAMETER,
                      location == kFirstFreeLocation ? kDirectAddFailed : kDirectFailed);
    const auto link = openDirectPhone("PhoneContactServer::store");
    if (!link)
        return failed(link.error(),
                      location == kFirstFreeLocation ? kDirectAddFailed : kDirectFailed);
    return storeContact(**link, location, direct->toStored(sizesOf(*(*link)->state())));
}

Code ContactServer::storeContact(const PhoneLink& link, std::uint32_t& location,
                                 const Contact& contact)
{
    const bool adds = location == kFirstFreeLocation;
    ItemStore items(link.serial());
    std::optional<ContactLocations> locations;
    std::uint32_t placed = location;
    // The status for any failure that sets no closer one below.
    std::int32_t status = adds ? kDirectAddFailed : kDirectFailed;
    // The locations are read inside the transaction, so the free location and the item that takes
    // it are chosen from the same state of the store.
    const Code code = items.transact([&]() -> Code {
        auto read = ContactLocations::read(link.serial(), items, link.state()->limits.contacts);
        if (!read)
            return read.error();
        locations = std::move(*read);
        Editor editor(items, *link.state());
        if (adds) {
            // Looked up before the contact is added: with every location used, nothing may be
            // added that no location could name.
            placed = locations->firstFree();
            if (placed == 0) {
                status = kDirectMemoryFull;
                return ESARV_MEMORY_FULL;
            }
            const auto added = editor.add(contact);
            if (!added) {
                // The store can be full while a location is still free; both cases give the same
                // status.
                status = added.error() == ESARV_MEMORY_FULL ? kDirectMemoryFull : status;
                return added.error();
            }
            locations->place(placed, added->number);
            return SARV_OK;
        }
        const ItemNumber number = locations->numberAt(location);
        if (number == 0) {
            status = kDirectLocationEmpty;
            return ESARV_ITEM_NOT_FOUND;
        }
        const auto replaced = editor.replace(number, contact, kFolderRoot);
        return replaced ? SARV_OK : replaced.error();
    });
    if (phone::failed(code))
        return failed(code, status);
    // Saved only after the transaction succeeded, so the file does not name a contact that was not
    // kept.
    if (const Code saved = locations->save(); phone::failed(saved))
        return failed(saved, kDirectFailed);
    // Tells the caller where an added contact went; a replaced one stays at its location.
    location = placed;
    m_status = kDirectStatusOk;
    return SARV_OK;
}

Code ContactServer::remove(std::uint32_t location)
{
    const auto link = openDirectPhone("PhoneContactServer::remove");
    if (!link)
        return failed(link.error(), kDirectFailed);
    ItemStore items((*link)->serial());
    std::optional<ContactLocations> locations;
    std::int32_t status = kDirectFailed;
    const Code code = items.transact([&]() -> Code {
        auto read =
            ContactLocations::read((*link)->serial(), items, (*link)->state()->limits.contacts);
        if (!read)
            return read.error();
        locations = std::move(*read);
        const ItemNumber number = locations->numberAt(location);
        if (number == 0) {
            status = kDirectLocationEmpty;
            return ESARV_ITEM_NOT_FOUND;
        }
        const auto removed = Editor(items, *(*link)->state()).remove(number, Kind::Contact);
        // Clears only the copy in memory. If the removal failed, the function returns before
        // save() and the file keeps the location.
        locations->clear(location);
        return removed ? SARV_OK : removed.error();
    });
    if (phone::failed(code))
        return failed(code, status);
    m_status = kDirectStatusOk;
    return locations->save();
}

Code ContactServer::counts(ContactCounts& counts)
{
    const auto link = openDirectPhone("PhoneContactServer::counts");
    if (!link)
        return failed(link.error(), kDirectFailed);
    ItemStore items((*link)->serial());
    const auto locations =
        ContactLocations::read((*link)->serial(), items, (*link)->state()->limits.contacts);
    if (!locations)
        return failed(locations.error(), kDirectFailed);
    // read() places nothing beyond the total, so the used ones cannot exceed it and the
    // subtraction does not wrap: 250 in total with 3 used leaves 247.
    counts = {locations->total(), std::uint32_t(locations->used()),
              locations->total() - std::uint32_t(locations->used())};
    m_status = kDirectStatusOk;
    return SARV_OK;
}

platform::ComponentPtr<IPhoneContact> ContactServer::newContact()
{
    return platform::ComponentPtr<IPhoneContact>(new DirectContact);
}

} // namespace virtualphone
