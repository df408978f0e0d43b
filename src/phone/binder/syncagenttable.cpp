#include "phone/api/syncagent.h"
#include "phone/binder/families.h"
#include "phone/binder/wrapper.h"

namespace phone {
namespace {

binder::ApiFamily& family()
{
    return binder::familyOf(binder::FamilyId::SyncAgent);
}

binder::ApiFamily& devices()
{
    return binder::familyOf(binder::FamilyId::Devices);
}

} // namespace

// The sync agent's library takes the list of manufacturers in place of its reserved argument.
Code SARVInitializeAPI(std::uint32_t version, const char16_t* manufacturers, void*)
{
    if (version != kSarvelApiVersion)
        return ESARV_UNSUPPORTED_API_VERSION;
    if (!manufacturers)
        return ESARV_INVALID_POINTER;
    const Code agent =
        family().initialize(kSyncAgentApiVersion, const_cast<char16_t*>(manufacturers));
    const Code management = devices().initialize(kDeviceApiVersion, nullptr);
    if (failed(agent) || failed(management)) {
        family().terminate(nullptr);
        devices().terminate(nullptr);
        return failed(agent) ? agent : management;
    }
    return SARV_OK;
}

Code SARVTerminateAPI(void* reserved)
{
    const Code management = devices().terminate(reserved);
    const Code agent = family().terminate(reserved);
    return failed(agent) ? agent : management;
}

PHONE_WRAP_LIFETIME(SAAPI);
PHONE_WRAP(SAAPI_GetAPIVersion, 0);
PHONE_WRAP(SARVOpenSA, 5);
PHONE_WRAP(SARVCloseSA, 1);
PHONE_WRAP(SARVRegisterSANotifyCallback, 3);
PHONE_WRAP(SARVSAPutPackage, 5);
PHONE_WRAP(SARVSAGetPackage, 5);
PHONE_WRAP(SARVSACancelPackage, 1);
PHONE_WRAP(SARVSAAllocPackage, 1);
PHONE_WRAP(SARVSAFreePackage, 1);
PHONE_WRAP(SARVOpenServerSession, 4);
PHONE_WRAP(SARVCloseServerSession, 1);
PHONE_WRAP(SARVRegisterServerCallbacks, 4);
PHONE_WRAP(SARVEndServerSession, 1);

} // namespace phone
