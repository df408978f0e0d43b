#include "tessaly/model/features/featureobjectcontainer.h"

#include "viewapi/featureobject.h"

AFeatureObjectContainer::AFeatureObjectContainer(IFeatureObject* feature, QObject* parent)
    : QObject(parent)
{
    QObject* object = feature ? feature->getFeatureObject() : nullptr;
    if (!object)
        return;
    // By name: the offering view declares these signals; the frame knows no header for them.
    connect(object, SIGNAL(featureClosing(QUuid)), this, SLOT(FeatureClosing(QUuid)));
    connect(object, SIGNAL(featureEnabled(QUuid, bool)), this, SLOT(FeatureEnabled(QUuid, bool)));
    connect(object, &QObject::destroyed, this, &AFeatureObjectContainer::FeatureDestroyed);
    mp_feature = feature;
    mp_featureObject = object;
    m_featureId = feature->getFeatureId();
}

AFeatureObjectContainer::~AFeatureObjectContainer()
{
    mp_feature = nullptr;
}

void AFeatureObjectContainer::FeatureClosing(QUuid a_uuidFeature)
{
    if (a_uuidFeature != m_featureId)
        return;
    mp_feature = nullptr;
    deleteLater();
}

void AFeatureObjectContainer::FeatureEnabled(QUuid a_uuidFeature, bool a_bEnabled)
{
    if (a_uuidFeature != m_featureId)
        return;
    m_enabled = a_bEnabled;
    emit EnabledStateChanged();
    emit EnabledStateChanged(this, a_bEnabled);
}

void AFeatureObjectContainer::FeatureDestroyed(QObject* ap_feature)
{
    // The object that carries the feature is gone, and with it the view that offered it.
    if (!mp_feature || !ap_feature || ap_feature != mp_featureObject)
        return;
    mp_feature = nullptr;
    mp_featureObject = nullptr;
    deleteLater();
}
