#include "ostrel/deviceservice/csdwrapper.h"

#include "ostrel/deviceservice/csdcore.h"
#include "ostrel/deviceservice/csdwrapperimpl.h"

namespace ostrel {

CCSDWrapper::CCSDWrapper()
    : m_impl(std::make_unique<CCSDWrapperImpl>())
{}

CCSDWrapper::~CCSDWrapper() = default;

HRESULT CCSDWrapper::Initialize(QWidget* window)
{
    return m_impl->Initialize(window);
}

void CCSDWrapper::Terminate()
{
    m_impl->Terminate();
}

void CCSDWrapper::AddListener(CCSDWrapperListener* listener)
{
    if (listener)
        m_impl->AddListener(listener);
}

void CCSDWrapper::RemoveListener(CCSDWrapperListener* listener)
{
    m_impl->RemoveListener(listener);
}

void CCSDWrapper::SetSelectionMode(std::int32_t mode)
{
    m_impl->SetSelectionMode(mode);
}

void CCSDWrapper::SetSupportedDevices(const QString& text)
{
    m_impl->SetSupportedDevices(text);
}

void CCSDWrapper::SetHideUnsupported(std::int32_t hide)
{
    m_impl->SetHideUnsupported(hide);
}

HRESULT CCSDWrapper::SelectDevice(std::int32_t automatic)
{
    return m_impl->SelectDevice(automatic);
}

HRESULT CCSDWrapper::SelectDevice(std::int32_t identifier, std::int32_t flag)
{
    return m_impl->SelectDevice(identifier, flag);
}

int CCSDWrapper::GetSupportedDeviceCount()
{
    return m_impl->GetSupportedDeviceCount();
}

int CCSDWrapper::GetDeviceCount()
{
    return m_impl->GetDeviceCount();
}

int CCSDWrapper::LastSupportedCount()
{
    return CCSDWrapperImpl::LastSupportedCount();
}

} // namespace ostrel
