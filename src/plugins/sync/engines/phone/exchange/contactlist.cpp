// Reading the phone's contacts into the contact list, one entry per location, and giving each
// contact its engine id through the identity map of the phone limits.

#include "sync/engines/phone/engine/synchapp.h"

#include "syncmodel/vobject/objectcodes.h"

#include <utility>

namespace phoneengine {

using namespace syncmodel;

namespace {

constexpr int kReadingContactsString = 12009;
constexpr int kRefusedString = 12022;
constexpr std::uint32_t kIdMask = 0x0FFFFFFF;

} // namespace

HRESULT CSynchApp::ContactFailed(HRESULT code)
{
    const std::int32_t status = m_pContactServer ? m_pContactServer->status() : 0;
    m_lLastPhoneStatus = status != 0 ? status : phone::kDirectFailed;
    return code;
}

void CSynchApp::RaiseNextContactId(std::uint32_t id)
{
    if (m_dwNextContactId <= (id & kIdMask))
        m_dwNextContactId = ((id & kIdMask) + 1) & kIdMask;
}

std::uint32_t CSynchApp::NewContactId()
{
    std::uint32_t id = 0;
    while (id == 0)
        id = m_dwNextContactId++ & kIdMask;
    return id;
}

void CSynchApp::SaveIdentityMap()
{
    if (!engineSettingsStream() || !m_pContactEntries)
        return;
    CKavrelSetup& limits = phoneLimits();
    limits.SetNumConItems(std::uint16_t(m_pContactEntries->size()));
    limits.ClearConItems();
    for (std::size_t at = 0; at < m_pContactEntries->size(); ++at) {
        const ConEntryInfo& info = *(*m_pContactEntries)[at];
        limits.SetConItem(int(at), kConItemId, info.m_dwID);
        limits.SetConItem(int(at), kConItemChecksum, info.m_dwChecksum);
    }
    limits.Save(engineSettingsStream());
}

void CSynchApp::RefillContactsFromMap()
{
    m_pContactEntries = std::make_unique<ConEntryInfoArray>();
    const CKavrelSetup& limits = phoneLimits();
    const int pairs = std::min<int>(limits.GetNumConItems(), kMostConItems);
    for (int at = 0; at < pairs; ++at) {
        const std::uint32_t id = limits.GetConItem(at, kConItemId);
        m_pContactEntries->push_back(
            std::make_unique<ConEntryInfo>(id, limits.GetConItem(at, kConItemChecksum)));
        if (id != 0)
            RaiseNextContactId(id);
    }
}

std::uint32_t CSynchApp::TakeStoredIdByChecksum(std::uint32_t checksum, std::size_t& start)
{
    for (std::size_t at = start; at < m_pStoredIdentities->size(); ++at) {
        ConEntryInfo& stored = *(*m_pStoredIdentities)[at];
        if (stored.m_dwID != 0 && stored.m_dwChecksum == checksum) {
            if (at == start)
                ++start;
            return std::exchange(stored.m_dwID, 0);
        }
    }
    return 0;
}

std::uint32_t CSynchApp::TakeStoredId(std::uint32_t id)
{
    if (id == 0)
        return 0;
    for (const auto& stored : *m_pStoredIdentities) {
        if (stored->m_dwID == id)
            return std::exchange(stored->m_dwID, 0);
    }
    return 0;
}

/// Stored ids go to the contacts of the same checksum in location order; a contact without a
/// name has checksum 0 and is matched and numbered as any other. One that holds nothing readable
/// has no checksum of its own: it keeps the id of its location, unless a contact that moved took
/// it. The others get new ids; an empty location gets none.
void CSynchApp::GiveContactIds()
{
    const auto holdsNothing = [](const ConEntryInfo& info) {
        return info.m_pEntry->GetData()->GetCount() == 0;
    };
    ConEntryInfoArray& entries = *m_pContactEntries;
    std::size_t start = 0;
    for (const auto& info : entries) {
        if (info->m_pEntry && !holdsNothing(*info))
            info->m_dwID = TakeStoredIdByChecksum(info->m_dwChecksum, start);
    }
    const CKavrelSetup& limits = phoneLimits();
    const int stored = std::min<int>(limits.GetNumConItems(), int(entries.size()));
    for (int position = 0; position < stored; ++position) {
        ConEntryInfo& info = *entries[std::size_t(position)];
        if (info.m_pEntry && holdsNothing(info))
            info.m_dwID = TakeStoredId(limits.GetConItem(position, kConItemId));
    }
    for (const auto& info : entries) {
        if (info->m_pEntry && info->m_dwID == 0)
            info->m_dwID = NewContactId();
    }
}

HRESULT CSynchApp::ReadContactList(bool withProgress)
{
    m_contactList.loaded = false;
    const auto failed = [&](HRESULT code) {
        ContactFailed(code);
        ReportReadFailure(PhoneStatusText(kRefusedString));
        return code;
    };
    phone::ContactCounts counts;
    if (const HRESULT counted = m_pContactServer->counts(counts); counted < 0)
        return failed(counted);
    // The identity map holds a pair per location: a phone or a profile that claims more cannot
    // be mapped, and reading it would go past the map.
    const CKavrelSetup& limits = phoneLimits();
    if (counts.total > phone::kMostContactLocations || counts.used > counts.total
        || limits.GetNumConItems() > kMostConItems)
        return failed(E_FAIL);

    m_pStoredIdentities = std::make_unique<ConEntryInfoArray>();
    m_pContactEntries = std::make_unique<ConEntryInfoArray>();
    if (withProgress)
        StartListProgress(kReadingContactsString, counts.used + 2);
    for (int at = 0; at < limits.GetNumConItems(); ++at) {
        const std::uint32_t id = limits.GetConItem(at, kConItemId);
        if (id == 0)
            continue;
        m_pStoredIdentities->push_back(
            std::make_unique<ConEntryInfo>(id, limits.GetConItem(at, kConItemChecksum)));
        RaiseNextContactId(id);
    }
    for (std::uint32_t location = 0; location < counts.total; ++location)
        m_pContactEntries->push_back(std::make_unique<ConEntryInfo>());
    std::int16_t done = 1;
    if (progress())
        progress()->SetValue(done);

    std::uint32_t location = 0;
    for (std::uint32_t read = 0; read < counts.used && !Cancelled(); ++read) {
        platform::ComponentPtr<phone::IPhoneContact> contact;
        const auto mode = read == 0 ? phone::ContactFetch::First : phone::ContactFetch::Next;
        if (const HRESULT fetched = m_pContactServer->fetch(mode, location, contact); fetched < 0)
            return failed(fetched);
        if (location < 1 || location > counts.total)
            return failed(E_FAIL);
        auto entry = std::make_unique<CEntry>(0, kVCard);
        std::uint32_t checksum = 0;
        bool incomplete = false;
        const HRESULT converted =
            ReadContactRecord(contact.get(), entry.get(), &checksum, &incomplete);
        // A contact that the phone failed to give would read as deleted: the read fails instead.
        // One that holds nothing that the engine reads is named, as one with a field that could
        // not be read is, for the same reason.
        if (converted < 0)
            return failed(converted);
        auto info = std::make_unique<ConEntryInfo>(0, checksum, std::move(entry));
        info->m_bIncomplete = incomplete || converted != S_OK;
        (*m_pContactEntries)[location - 1] = std::move(info);
        if (progress())
            progress()->SetValue(++done);
    }
    if (Cancelled()) {
        m_pStoredIdentities.reset();
        return E_ABORT;
    }

    GiveContactIds();
    m_pStoredIdentities.reset();
    SaveIdentityMap();
    if (progress())
        progress()->SetValue(++done);
    m_contactList.loaded = true;
    return S_OK;
}

} // namespace phoneengine
