/*
 * Hands a configuration pointer around inside a reference-counted automation object. The pointer
 * is only borrowed, so it must be cleared or replaced before the configuration is destroyed.
 */
#include "quenlo2/run/config.h"

namespace quenlo2 {

platform::ComponentPtr<CConfig> CConfig::Create()
{
    return platform::ComponentPtr<CConfig>(new CConfig);
}

CConfig::~CConfig()
{
    Clear();
}

int CConfig::SetConfiguration(CConfiguration* configuration)
{
    m_configuration = configuration;
    return 0;
}

int CConfig::Clear()
{
    m_configuration = nullptr;
    return 0;
}

platform::HResult CConfig::invoke(std::int32_t, const QList<platform::Variant>&, platform::Variant&)
{
    return platform::DISP_E_MEMBERNOTFOUND;
}

void* CConfig::queryInterface(const platform::Guid& interfaceId)
{
    // The cast fixes which base address the caller gets through the untyped pointer.
    if (interfaceId == kInterfaceId)
        return static_cast<platform::IAutomation*>(this);
    return Component::queryInterface(interfaceId);
}

} // namespace quenlo2
