#pragma once

#include "flickwell/core/phone/deviceinfo.h"

#include <QPointer>
#include <QSet>

#include <map>
#include <memory>

namespace flickwell {

/// Keeps one DeviceInfo for every phone seen, and tells of phones that come and go. It and its
/// signals belong to the GUI thread. Destroy the task queue and the collection's threads first:
/// they work with its devices.
class PhoneDispatcher : public QObject, private phone::IDMAPIDeviceNotify
{
    Q_OBJECT

public:
    explicit PhoneDispatcher(QObject* parent = nullptr);
    ~PhoneDispatcher() override;

    /// Starts listening and reads the phones that are there. False without the connectivity layer.
    bool init();

    /// -1 when the layer does not tell.
    int deviceCount() const;
    QStringList connectedSerials() const;
    /// Null unless that phone is connected.
    QPointer<DeviceInfo> deviceInfo(const QString& serial) const;
    QIcon deviceIcon(const QString& serial) const;

    void setCurrentDevice(const QString& serial);
    QPointer<DeviceInfo> currentDevice() const { return deviceInfo(m_currentSerial); }

signals:
    void sig_deviceAdded(const QString& imei);
    void sig_deviceRemoved(const QString& imei);
    void Sig_deviceListUpdated();
    void Sig_deviceUpdated(const QString& imei);
    void sig_MemoryUpdated(const QString& serial, qint64 available);

private:
    // On the layer's thread.
    void OnDeviceListUpdated() override;
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override;
    void post(void (PhoneDispatcher::*handler)(const QString&), const char16_t* serial);

    void readDeviceList();
    void addDevice(const QString& serial, bool programEnabled);
    void removeDevice(const QString& serial);
    void updateDevice(const QString& serial);
    void store(const phone::Device& device);
    DeviceInfo* knownDevice(const QString& serial) const;

    std::optional<phone::ApiScope> m_fileApi;
    std::optional<phone::DeviceManager> m_manager;
    std::map<QString, std::unique_ptr<DeviceInfo>> m_devices;
    /// The phones whose configuration turns this program off.
    QSet<QString> m_ignoredSerials;
    QString m_currentSerial;
    phone::Registration m_registration;
};

} // namespace flickwell
