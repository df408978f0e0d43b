#pragma once

#include "flickwell/core/phone/devicenotify.h"
#include "flickwell/core/phone/phoneinfo.h"

namespace flickwell::Kavrel_API {

/// Lists the connected phones for a dialog, reporting every failure.
class PhoneManagement : public API_Base
{
    Q_OBJECT

public:
    PhoneManagement();

    void refreshDeviceList();
    /// False when the listing fails or is empty.
    bool getDevices(PhonesInfo& list);

    /// Replaces a listener that was started before.
    void startListening();
    void stopListening();

signals:
    // Emitted on the connectivity layer's thread.
    void OnDeviceListUpdated();
    void OnDeviceAdded(const QString& serial, uint status);
    void OnDeviceRemoved(const QString& serial, uint status);
    void OnDeviceUpdated(const QString& serial, uint status);

private:
    void reportOldVersion();

    phone::ApiScope m_deviceApi{phone::Api::Devices};
    std::optional<phone::ApiScope> m_fileApi;
    std::optional<phone::DeviceManager> m_manager;
    std::unique_ptr<CDeviceNotify> m_notify;
    /// Ends before the listener that it keeps registered.
    phone::Registration m_registration;
};

} // namespace flickwell::Kavrel_API
