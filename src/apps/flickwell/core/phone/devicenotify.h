#pragma once

#include "phone/api/devices.h"

namespace flickwell::Kavrel_API {

class PhoneManagement;

/// Passes the connectivity layer's device notifications on as the manager's signals, on the layer's
/// own thread.
class CDeviceNotify final : public phone::IDMAPIDeviceNotify
{
public:
    explicit CDeviceNotify(PhoneManagement* manager);

    void OnDeviceListUpdated() override;
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override;

private:
    PhoneManagement* m_manager;
};

} // namespace flickwell::Kavrel_API
