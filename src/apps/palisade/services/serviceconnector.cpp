#include "palisade/services/serviceconnector.h"

#include "palisade/plugins/connectbyname.h"
#include "viewapi/constants.h"
#include "viewapi/interviewservice.h"
#include "viewapi/sharefeature.h"

namespace {

template<typename Interface>
struct Endpoint
{
    Interface* interface;
    QObject* object;
};

using ServiceEndpoint = Endpoint<IInterViewService>;
using FeatureEndpoint = Endpoint<IShareFeature>;

template<typename Interface>
QList<Endpoint<Interface>> endpointsOf(const QList<QObject*>& objects,
                                       const QObject* except = nullptr)
{
    QList<Endpoint<Interface>> endpoints;
    for (QObject* object : objects) {
        if (auto* interface = qobject_cast<Interface*>(object); interface && object != except)
            endpoints.append({interface, object});
    }
    return endpoints;
}

/// Tells the consumer of one service of the provider, with the provider's texts and icon for it.
void offerService(qint32 code, QUuid id, const ServiceEndpoint& provider,
                  const ServiceEndpoint& consumer)
{
    IInterViewService& source = *provider.interface;
    consumer.interface->connectService(
        code, id, source.getServiceDescription(code), source.getExtendedDescription(code),
        source.getWhatsThisDescription(code), source.getServiceIcon(code), provider.object);
}

/// False when the provider has no service under the id.
bool offerServices(QUuid id, const ServiceEndpoint& provider, const ServiceEndpoint& consumer)
{
    const QList<qint32> codes = provider.interface->getServiceCodes(id);
    for (const qint32 code : codes)
        offerService(code, id, provider, consumer);
    return !codes.isEmpty();
}

void connectConsumerToAll(const QList<ServiceEndpoint>& providers, const ServiceEndpoint& consumer)
{
    for (const ServiceEndpoint& provider : providers) {
        for (const QUuid& id : provider.interface->getOfferedServiceTypes())
            offerServices(id, provider, consumer);
    }
}

void connectConsumerForId(const QList<ServiceEndpoint>& providers, const ServiceEndpoint& consumer,
                          QUuid id)
{
    for (const ServiceEndpoint& provider : providers) {
        if (!offerServices(id, provider, consumer))
            continue;
        palisade::connectByName(provider.object, "serviceClosing(qint32)", consumer.object);
        palisade::connectByName(provider.object, "serviceEnabled(qint32, bool)", consumer.object);
    }
}

void connectServices(const QList<QObject*>& objects)
{
    for (const ServiceEndpoint& consumer : endpointsOf<IInterViewService>(objects)) {
        const auto providers = endpointsOf<IInterViewService>(objects, consumer.object);
        const QList<QUuid> ids = consumer.interface->getSupportedServiceTypes();
        if (ids.contains(viewapi::kAllServices)) {
            connectConsumerToAll(providers, consumer);
            continue;
        }
        for (const QUuid& id : ids)
            connectConsumerForId(providers, consumer, id);
    }
}

void lendFeatures(IShareFeature& lender, const QList<QUuid>& offered, IShareFeature& taker)
{
    const QList<QUuid> wanted = taker.acceptableFeatures();
    for (const QUuid& id : offered) {
        if (IFeatureObject* feature = wanted.contains(id) ? lender.shareFeature(id) : nullptr)
            taker.borrowFeature(feature);
    }
}

void connectFeatures(const QList<QObject*>& objects)
{
    for (const FeatureEndpoint& lender : endpointsOf<IShareFeature>(objects)) {
        const QList<QUuid> offered = lender.interface->availableFeatures();
        if (offered.isEmpty())
            continue;
        for (const FeatureEndpoint& taker : endpointsOf<IShareFeature>(objects, lender.object))
            lendFeatures(*lender.interface, offered, *taker.interface);
    }
}

} // namespace

void CServiceConnector::connectAll(const QList<QObject*>& objects)
{
    connectServices(objects);
    connectFeatures(objects);
}
