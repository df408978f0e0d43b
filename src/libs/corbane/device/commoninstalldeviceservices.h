#pragma once

#include "phone/api/devices.h"
#include "platform/export.h"

#include <QThread>

#include <atomic>

class QWidget;

/// A thread that installs on a phone the services that it lacks or has in an old version.
/// Failures end it silently.
class KAVREL_EXPORT CCommonInstallDeviceServices : public QThread
{
    Q_OBJECT

public:
    /// Without an owner there is nobody to show a message, so none is sent.
    explicit CCommonInstallDeviceServices(QWidget* owner);
    /// Waits for a running installation.
    ~CCommonInstallDeviceServices() override;

    /// Starts the thread and returns 0, or ESARV_BAD_ARGUMENT for an empty serial number. Call it
    /// again only after the thread has finished.
    std::uint32_t Install(const QString& serial);

    /// Reports to the object that was constructed last.
    static phone::Code DM_DeviceServiceInstallCallback(std::uint32_t status, std::uint32_t done,
                                                       std::uint32_t total);

signals:
    /// The user must accept an installation on the phone. Emitted from another thread, and at most
    /// once in the object's life.
    void Sig_DeviceServicesMessage(const QString& title, const QString& msg);

protected:
    void run() override;
    void handleCallBack(std::uint32_t status);

private:
    QStringList neededServices(phone::DMHandle session, std::uint32_t query) const;
    bool install(phone::DMHandle session, const QString& service) const;

    std::atomic<bool> m_mayTellOwner;
    QString m_serial;
};
