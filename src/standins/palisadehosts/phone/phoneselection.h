#pragma once

#include "phone/devicemanager.h"

#include <QObject>

#include <optional>
#include <thread>

namespace hosts {

/// Follows the connected phones and the suite's selected one. The current phone is the selected
/// phone while that is connected, and otherwise any that is.
class PhoneSelection : public QObject, private phone::IDMAPIDeviceNotify
{
    Q_OBJECT

public:
    PhoneSelection();

    const std::vector<phone::Device>& phones() const { return m_phones; }
    /// Null without a phone.
    const phone::Device* current() const;

    /// Selects the phone for the whole suite.
    void select(const QString& serial);

signals:
    /// The list, a name or the current phone may have changed.
    void changed();

private:
    void OnDeviceListUpdated() override;
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override;

    void watchSelectedPhone();
    void refreshSoon();
    void refresh(const QString& removedSerial = {});
    const phone::Device* find(const QString& serial) const;

    std::vector<phone::Device> m_phones;
    QString m_currentSerial;
    phone::Result<phone::DeviceManager> m_manager;
    // These two call in from other threads, so they end first.
    phone::Registration m_registration;
    std::jthread m_watcher;
};

} // namespace hosts
