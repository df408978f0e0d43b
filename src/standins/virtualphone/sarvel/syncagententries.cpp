// The sync agent (SAAPI) and the sessions that phones start.

#include "phone/api/conversions.h"
#include "virtualphone/core/entry.h"
#include "virtualphone/core/heap.h"
#include "virtualphone/core/phonelink.h"
#include "virtualphone/sarvel/serversession.h"
#include "virtualphone/sarvel/syncagent.h"

using namespace phone;
using namespace virtualphone;

namespace {

Family& family = *new Family;

/// The makers whose phones the caller serves; none is all of them.
QStringList& manufacturers()
{
    static auto& list = *new QStringList;
    return list;
}

Code checkPhone(const PhoneLink& link)
{
    const PhoneLink::State state = link.state();
    if (!manufacturers().isEmpty()
        && !manufacturers().contains(QStringView(kManufacturer), Qt::CaseInsensitive))
        return ESARV_NOT_SUPPORTED_MANUFACTURER;
    return state->model->syncKind == SyncKind::SyncML ? SARV_OK : ESARV_NOT_SUPPORTED_DEVICE;
}

} // namespace

VIRTUALPHONE_ENTRY(SAAPI_Initialize)(std::uint32_t version, void* reserved)
{
    if (version != kSyncAgentApiVersion)
        return ESARV_UNSUPPORTED_API_VERSION;
    if (reserved)
        manufacturers() =
            fromWide(static_cast<const char16_t*>(reserved)).split(u';', Qt::SkipEmptyParts);
    return family.initialize();
}

VIRTUALPHONE_ENTRY(SAAPI_Terminate)(void*)
{
    return family.terminate();
}

VIRTUALPHONE_ENTRY(SAAPI_GetAPIVersion)()
{
    return kSyncAgentApiVersion;
}

VIRTUALPHONE_ENTRY(SARVOpenSA)
(const char16_t* serial, std::uint32_t mode, std::uint32_t*, SAHandle* handle, std::uint32_t*)
{
    if (!handle)
        return ESARV_INVALID_POINTER;
    *handle = nullptr;
    if (mode != kSyncAgentSyncML)
        return ESARV_INVALID_PARAMETER;
    auto link = PhoneLink::open(serial, nullptr, "SARVOpenSA");
    if (!link)
        return link.error();
    if (const Code code = checkPhone(**link); failed(code))
        return code;
    *handle = family.open<SAHandle>(std::make_shared<SyncAgent>(std::move(*link)));
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVCloseSA)(SAHandle handle)
{
    return family.close<SyncAgent>(handle);
}

VIRTUALPHONE_ENTRY(SARVRegisterSANotifyCallback)
(SAHandle handle, std::uint32_t action, SANotifyCallback callback)
{
    return family.with<SyncAgent>(
        handle, [&](SyncAgent& agent) { return agent.setNotify(action, callback); });
}

VIRTUALPHONE_ENTRY(SARVSAPutPackage)
(SAHandle handle, std::uint32_t length, const std::uint8_t* package, std::uint32_t timeout,
 std::uint32_t)
{
    if (!package && length > 0)
        return ESARV_INVALID_POINTER;
    return family.with<SyncAgent>(handle, [&](SyncAgent& agent) {
        return agent.put(QByteArrayView(package, qsizetype(length)), timeout);
    });
}

VIRTUALPHONE_ENTRY(SARVSAGetPackage)
(SAHandle handle, std::uint32_t* length, std::uint8_t** package, std::uint32_t timeout,
 std::uint32_t)
{
    return family.with<SyncAgent>(
        handle, [&](SyncAgent& agent) { return agent.get(length, package, timeout); });
}

VIRTUALPHONE_ENTRY(SARVSACancelPackage)(SAHandle handle)
{
    return family.with<SyncAgent>(handle, [](SyncAgent& agent) { return agent.cancel(); });
}

VIRTUALPHONE_ENTRY_RETURNING(std::uint8_t*, SARVSAAllocPackage)(std::uint32_t length)
{
    return static_cast<std::uint8_t*>(heap::tryAllocate(length));
}

VIRTUALPHONE_ENTRY(SARVSAFreePackage)(void* package)
{
    heap::release(package);
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVOpenServerSession)
(const char16_t* server, std::uint32_t kind, std::uint32_t, ServerSessionHandle* handle)
{
    if (!handle || !server)
        return ESARV_INVALID_POINTER;
    *handle = nullptr;
    if (kind != kServerSessionSyncML)
        return ESARV_INVALID_PARAMETER;
    *handle = family.open<ServerSessionHandle>(std::make_shared<ServerSession>());
    return SARV_OK;
}

VIRTUALPHONE_ENTRY(SARVCloseServerSession)(ServerSessionHandle handle)
{
    return family.close<ServerSession>(handle);
}

VIRTUALPHONE_ENTRY(SARVRegisterServerCallbacks)
(ServerSessionHandle handle, std::uint32_t action, ServerPackageCallback packages,
 ServerStatusCallback statuses)
{
    return family.with<ServerSession>(handle, [&](ServerSession& session) {
        return session.setCallbacks(action, packages, statuses);
    });
}

VIRTUALPHONE_ENTRY(SARVEndServerSession)(ServerSessionHandle handle)
{
    return family.with<ServerSession>(handle,
                                      [](ServerSession& session) { return session.endSession(); });
}
