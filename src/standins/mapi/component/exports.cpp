// The library's entry points.

#include "faultanswers.h"
#include "memory.h"
#include "session.h"

#include "mapi/api/entrypoints.h"

#include "platform/export.h"

#include <mutex>
#include <vector>

namespace {

using namespace mapi;

/// How often MAPIInitialize was called without its MAPIUninitialize, and the sessions made
/// meanwhile, which the last MAPIUninitialize ends.
struct LibraryState
{
    std::mutex mutex;
    int initialised = 0;
    std::vector<platform::ComponentPtr<IMAPISession>> sessions;
};

LibraryState& state()
{
    static LibraryState library;
    return library;
}

QString profileToOpen(const char16_t* profile)
{
    const QString name = profile ? QString::fromUtf16(profile) : QString();
    if (!name.isEmpty())
        return name;
    int defaultIndex = -1;
    const QStringList names = mapistore::profileNames(&defaultIndex);
    return defaultIndex >= 0 ? names[defaultIndex] : QString();
}

} // namespace

extern "C" {

KAVREL_EXPORT HRESULT MAPIInitialize(void*)
{
    const std::lock_guard lock(state().mutex);
    ++state().initialised;
    return S_OK;
}

KAVREL_EXPORT void MAPIUninitialize()
{
    std::vector<platform::ComponentPtr<IMAPISession>> ended;
    {
        const std::lock_guard lock(state().mutex);
        if (state().initialised == 0 || --state().initialised > 0)
            return;
        ended.swap(state().sessions);
    }
}

KAVREL_EXPORT HRESULT MAPILogonEx(ULONG, const char16_t* profile, const char16_t*, ULONG,
                                  IMAPISession** session)
{
    if (!session)
        return E_INVALIDARG;
    *session = nullptr;
    {
        const std::lock_guard lock(state().mutex);
        if (state().initialised == 0)
            return MAPI_E_NOT_INITIALIZED;
    }
    HRESULT result = S_OK;
    std::shared_ptr<mapistore::ProfileStore> store =
        mapistore::ProfileStore::open(profileToOpen(profile), result);
    if (!store)
        return result;
    if (const HRESULT refused =
            mapistandin::faultAnswer(store->path(), mapistandin::StoreAccess::Open);
        refused != S_OK)
        return refused;
    auto* made = new mapistandin::CSession(std::move(store));
    const std::lock_guard lock(state().mutex);
    state().sessions.emplace_back(made);
    *session = mapistandin::handOut<IMAPISession>(made);
    return S_OK;
}

KAVREL_EXPORT HRESULT MAPIAllocateBuffer(ULONG size, void** block)
{
    return mapistandin::allocateBuffer(size, block);
}

KAVREL_EXPORT HRESULT MAPIAllocateMore(ULONG size, void* parent, void** block)
{
    return mapistandin::allocateMore(size, parent, block);
}

KAVREL_EXPORT ULONG MAPIFreeBuffer(void* block)
{
    return mapistandin::freeBuffer(block);
}

KAVREL_EXPORT HRESULT MAPIAdminProfiles(ULONG, IProfAdmin** admin)
{
    if (!admin)
        return E_INVALIDARG;
    *admin = mapistandin::handOut<IProfAdmin>(new mapistandin::CProfAdmin);
    return S_OK;
}

KAVREL_EXPORT ULONG UlRelease(platform::IComponent* object)
{
    if (object)
        object->release();
    return 0;
}

KAVREL_EXPORT void FreeProws(SRowSet* rows)
{
    if (!rows)
        return;
    for (ULONG index = 0; index < rows->cRows; ++index)
        mapistandin::freeBuffer(rows->aRow[index].lpProps);
    mapistandin::freeBuffer(rows);
}

KAVREL_EXPORT void FreePadrlist(ADRLIST* list)
{
    if (!list)
        return;
    for (ULONG index = 0; index < list->cEntries; ++index)
        mapistandin::freeBuffer(list->aEntries[index].rgPropVals);
    mapistandin::freeBuffer(list);
}

} // extern "C"
