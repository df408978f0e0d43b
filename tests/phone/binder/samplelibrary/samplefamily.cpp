// A function family for testing the binder. Unlike the virtual phone's libraries it really leaves
// memory when it is unloaded. Its initialisation refuses the version 0. It also has just enough of
// content access to count connections.

#include "phone/api/content.h"

#include <string_view>

namespace {

int version = 0;
int openConnections = 0;
std::uintptr_t lastHandle = 0;

} // namespace

extern "C" {

KAVREL_EXPORT phone::Code SAMPLE_Initialize(std::uint32_t wanted, void*)
{
    version = int(wanted);
    return wanted == 0 ? phone::ESARV_UNSUPPORTED_API_VERSION : phone::SARV_OK;
}

/// Counts its calls in the number that `reserved` points to.
KAVREL_EXPORT phone::Code SAMPLE_Terminate(void* reserved)
{
    if (reserved)
        ++*static_cast<int*>(reserved);
    return phone::SARV_OK;
}

KAVREL_EXPORT phone::Code SampleVersion()
{
    return version;
}

KAVREL_EXPORT phone::Code SampleCallBack(void (*function)())
{
    function();
    return version;
}

KAVREL_EXPORT phone::Code CAAPI_Initialize(std::uint32_t, void*)
{
    return phone::SARV_OK;
}

/// The number of open connections stands in for the version.
KAVREL_EXPORT phone::Code CAGetAPIVersion()
{
    return openConnections;
}

KAVREL_EXPORT phone::Code DAOpenCA(const char16_t* serial, std::uint32_t*, std::uint32_t,
                                   phone::CAHandle* handle)
{
    if (std::u16string_view(serial) != u"known")
        return phone::ESARV_DEVICE_NOT_FOUND;
    ++openConnections;
    *handle = reinterpret_cast<phone::CAHandle>(++lastHandle);
    return phone::SARV_OK;
}

KAVREL_EXPORT phone::Code DACloseCA(phone::CAHandle)
{
    --openConnections;
    return phone::SARV_OK;
}

} // extern "C"
