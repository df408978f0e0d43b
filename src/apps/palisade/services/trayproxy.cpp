#include "palisade/services/trayproxy.h"

#include "palisade/services/servicecache.h"

CTrayProxy::CTrayProxy(CServiceCache& cache)
    : CServiceProxy(QUuid("{59C4B254-E5CD-4e45-A189-A73DE63234E6}"), "TrayProxy", cache)
{}

QList<QUuid> CTrayProxy::getOfferedServiceTypes()
{
    return cache().providerIds();
}

QList<qint32> CTrayProxy::getServiceCodes(QUuid providerId)
{
    return cache().services(providerId);
}

QString CTrayProxy::getServiceDescription(qint32 code)
{
    return cache().serviceName(code);
}

QString CTrayProxy::getExtendedDescription(qint32 code)
{
    return cache().serviceToolTip(code);
}

QString CTrayProxy::getWhatsThisDescription(qint32 code)
{
    return cache().serviceStatusTip(code);
}

QIcon CTrayProxy::getServiceIcon(qint32 code)
{
    return cache().serviceIcon(code);
}

void CTrayProxy::enableServices(qint32 state)
{
    cache().setServicesEnabled(state);
}

void CTrayProxy::onExecuteService(qint32 serviceCode, QStringList targets)
{
    cache().executeService(serviceCode, targets, this);
}

void CTrayProxy::onServiceClosing(qint32 serviceId)
{
    emit serviceClosing(serviceId);
}

void CTrayProxy::onServiceEnabled(qint32 serviceId, bool enabled)
{
    emit serviceEnabled(serviceId, enabled);
}
