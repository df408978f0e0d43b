#pragma once

#include "flickwell/core/phone/phoneinfo.h"

namespace flickwell::Kavrel_API {

/// Lists the connected phones for a dialog, reporting every failure.
class PhoneManagement : public API_Base, private phone::IDMAPIDeviceNotify
{
    Q_OBJECT

public:
    PhoneManagement();

    void refreshDeviceList();
    /// False when the listing fails or is empty.
    bool getDevices(PhonesInfo& list);

    void startListening();
    void stopListening() { m_registration.reset(); }

signals:
    // Emitted on the connectivity layer's thread.
    void deviceListUpdated();
    void deviceAdded(const QString& serial, uint status);
    void deviceRemoved(const QString& serial, uint status);
    void deviceUpdated(const QString& serial, uint status);

private:
    void OnDeviceListUpdated() override;
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override;

    void reportOldVersion();

    phone::ApiScope m_deviceApi{phone::Api::Devices};
    std::optional<phone::ApiScope> m_fileApi;
    std::optional<phone::DeviceManager> m_manager;
    phone::Registration m_registration;
};

} // namespace flickwell::Kavrel_API
