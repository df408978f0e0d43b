#include "palisade/services/mainframeproxy.h"

#include "palisade/services/servicecache.h"

CMainframeProxy::CMainframeProxy(CServiceCache& cache)
    : CServiceProxy(viewapi::kMainFrameId, "CMainframeProxy", cache)
{}

QList<QUuid> CMainframeProxy::getSupportedServiceTypes()
{
    return {viewapi::kAllServices};
}

bool CMainframeProxy::connectService(qint32 code, QUuid providerId, QString name, QString toolTip,
                                     QString statusTip, QIcon icon, QObject* provider)
{
    cache().addService(code, providerId, {name, toolTip, statusTip, icon}, provider);
    return true;
}
