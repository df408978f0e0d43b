#include "palisade/services/servicerelay.h"

#include "palisade/plugins/connectbyname.h"

namespace {

void connectNotices(const QObject* sender, const QObject* receiver)
{
    palisade::connectByName(sender, "serviceClosing(qint32)", receiver);
    palisade::connectByName(sender, "serviceEnabled(qint32, bool)", receiver);
}

} // namespace

CServiceRelay::CServiceRelay(qint32 code)
    : m_code(code)
{}

void CServiceRelay::attachProvider(QObject* provider)
{
    disconnect(this, &CServiceRelay::forwardExecute, nullptr, nullptr);
    if (m_provider)
        m_provider->disconnect(this);

    m_provider = provider;
    palisade::connectByName(this, "forwardExecute(qint32, QStringList)", provider,
                            "onExecuteService(qint32, QStringList)");
    connectNotices(provider, this);
}

void CServiceRelay::attachConsumer(QObject* consumer)
{
    connectNotices(this, consumer);
}

void CServiceRelay::setEnabled(bool enabled)
{
    emit serviceEnabled(m_code, enabled);
}

void CServiceRelay::onExecuteService(qint32 serviceId, QStringList targets)
{
    emit forwardExecute(serviceId, targets);
}

void CServiceRelay::onServiceClosing(qint32 /*serviceId*/)
{
    m_provider.clear();
}

void CServiceRelay::onServiceEnabled(qint32 serviceId, bool enabled)
{
    emit serviceEnabled(serviceId, enabled);
}
