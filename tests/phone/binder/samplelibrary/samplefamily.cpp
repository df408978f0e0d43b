// A function family for testing the binder. Unlike the virtual phone's libraries it really leaves
// memory when it is unloaded. Its initialisation refuses the version 0.

#include "phone/api/common.h"

namespace {

int version = 0;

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

} // extern "C"
