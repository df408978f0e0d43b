#pragma once

#include "phone/devicemanager.h"

#include <QObject>

namespace phone {

/// Tells of each phone that is plugged in or unplugged, on the thread that the watch lives in, for
/// as long as it lives. A phone that comes and goes quickly is told in that order.
class KAVREL_EXPORT DeviceWatch : public QObject, private IDMAPIDeviceNotify
{
    Q_OBJECT

public:
    explicit DeviceWatch(QObject* parent = nullptr);
    ~DeviceWatch() override;

    /// False when the layer could not be reached: then nothing is told.
    bool isWatching() const { return m_watching; }

signals:
    /// `pluggedIn` false: the phone was unplugged.
    void pluggingChanged(const QString& serial, bool pluggedIn);
    /// The list of phones or what it says of one changed otherwise, as a name or a connection.
    void phonesChanged();

private:
    void OnDeviceListUpdated() override;
    void OnDeviceAdded(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceRemoved(const char16_t* serial, std::uint32_t status) override;
    void OnDeviceUpdated(const char16_t* serial, std::uint32_t status) override;

    /// From the layer's thread: the change is told on the watch's own.
    void post(const char16_t* serial, bool pluggedIn);
    void postPhonesChanged();

    Result<DeviceManager> m_manager;
    bool m_watching = false;
    // Calls in from the layer's thread, so it ends first.
    Registration m_registration;
};

} // namespace phone
