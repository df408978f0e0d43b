#pragma once

#include "palisade/services/serviceproxy.h"

/// The main window's own plug-in object. It records every service in the cache, and carries the
/// command line's view requests to the window.
class CMainframeProxy : public CServiceProxy
{
    Q_OBJECT

public:
    explicit CMainframeProxy(CServiceCache& cache);

    QList<QUuid> getSupportedServiceTypes() override;
    bool connectService(qint32 code, QUuid providerId, QString name, QString toolTip,
                        QString statusTip, QIcon icon, QObject* provider) override;

signals:
    void viewSelected(QUuid guid, QStringList targetItems, qint32 operation);
};
