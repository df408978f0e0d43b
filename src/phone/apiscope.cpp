#include "phone/apiscope.h"

#include "phone/api/calls.h"
#include "phone/api/content.h"
#include "phone/api/deviceinfo.h"
#include "phone/api/devices.h"
#include "phone/api/files.h"

#include <utility>

namespace phone {
namespace {

struct ApiEntry
{
    Code (*initialize)(std::uint32_t, void*);
    Code (*terminate)(void*);
    std::uint32_t version;
};

/// In the order of Api.
constexpr ApiEntry kApis[] = {
    {CFAPI_Initialize, CFAPI_Terminate, kCommonApiVersion},
    {DMAPI_Initialize, DMAPI_Terminate, kDeviceApiVersion},
    {FSAPI_Initialize, FSAPI_Terminate, kFileApiVersion},
    {CAAPI_Initialize, CAAPI_Terminate, kContentApiVersion},
    {VCAPI_Initialize, VCAPI_Terminate, kVersitApiVersion},
    {CCAPI_Initialize, CCAPI_Terminate, kCallApiVersion},
    {DIAPI_Initialize, DIAPI_Terminate, kDeviceInfoApiVersion},
};

const ApiEntry& entryOf(Api api)
{
    return kApis[static_cast<int>(api)];
}

} // namespace

ApiScope::ApiScope(Api api)
    : m_api(api)
    , m_code(entryOf(api).initialize(entryOf(api).version, nullptr))
{}

ApiScope::ApiScope(ApiScope&& other) noexcept
    : m_api(std::exchange(other.m_api, std::nullopt))
    , m_code(other.m_code)
{}

ApiScope& ApiScope::operator=(ApiScope&& other) noexcept
{
    std::swap(m_api, other.m_api);
    std::swap(m_code, other.m_code);
    return *this;
}

ApiScope::~ApiScope()
{
    if (m_api)
        entryOf(*m_api).terminate(nullptr);
}

} // namespace phone
