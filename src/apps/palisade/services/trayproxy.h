#pragma once

#include "palisade/services/serviceproxy.h"

/// Offers the cached services to the tray plug-in, whether or not there is a main window.
class CTrayProxy : public CServiceProxy
{
    Q_OBJECT

public:
    explicit CTrayProxy(CServiceCache& cache);

    QList<QUuid> getOfferedServiceTypes() override;
    QList<qint32> getServiceCodes(QUuid providerId) override;
    QString getServiceDescription(qint32 code) override;
    QString getExtendedDescription(qint32 code) override;
    QString getWhatsThisDescription(qint32 code) override;
    QIcon getServiceIcon(qint32 code) override;
    void enableServices(qint32 state) override;

public slots:
    void onExecuteService(qint32 serviceCode, QStringList targets);
    void onServiceClosing(qint32 serviceId);
    void onServiceEnabled(qint32 serviceId, bool enabled);
};
