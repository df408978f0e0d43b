#pragma once

#include "phone/api/devices.h"

#include <QMutex>
#include <QThread>

#include <atomic>

namespace harvane {

/// Installs, for one phone, the support of every service that the phone says needs it.
class QellSupportInstallThread : public QThread, public phone::IDMAPIDeviceServiceNotify
{
    Q_OBJECT

public:
    explicit QellSupportInstallThread(QObject* parent);
    ~QellSupportInstallThread() override;

    void setSerial(const QString& serial);

    /// The answer to the layer during an installation: cancel once asked to.
    phone::Code OnServiceNotify(std::uint32_t status, std::uint32_t done,
                                std::uint32_t total) override;

signals:
    void Sig_SupportUpToDate(QString msg, bool success);
    void Sig2_SupportUpToDate(QString imei, bool success);
    void Sig_showBusyDialog();

public slots:
    void cancel();

protected:
    void run() override;

private:
    phone::Code installServices(phone::DMHandle handle, const QString& serial);

    std::atomic_bool m_cancel = false;
    QString m_serial;
    QMutex m_lock;
};

} // namespace harvane
