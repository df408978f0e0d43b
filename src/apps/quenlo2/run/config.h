#pragma once

#include "platform/automation/automation.h"
#include "platform/component.h"

namespace quenlo2 {

class CConfiguration;

/// The automation object that carries the configuration of the running task to the task's
/// support window. It answers its own interface id and IAutomation with the same object, which
/// has no members. It points to the configuration without owning it, and deletes itself when
/// its last reference goes.
class CConfig : public platform::Component<platform::IAutomation>
{
public:
    static constexpr platform::Guid kInterfaceId =
        platform::Guid::of("{12E9405A-7155-49A1-AE29-BBAD1C19A581}");

    /// A new object, with no configuration and held by the pointer.
    static platform::ComponentPtr<CConfig> Create();

    /// 0.
    int SetConfiguration(CConfiguration* configuration);
    /// Forgets the configuration; 0.
    int Clear();
    CConfiguration* GetConfiguration() const { return m_configuration; }

    /// Every member answers DISP_E_MEMBERNOTFOUND.
    platform::HResult invoke(std::int32_t member, const QList<platform::Variant>& arguments,
                             platform::Variant& result) override;
    void* queryInterface(const platform::Guid& interfaceId) override;

protected:
    ~CConfig() override;

private:
    CConfig() = default;

    CConfiguration* m_configuration = nullptr;
};

} // namespace quenlo2
