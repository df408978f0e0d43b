#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

class QObject;

/// A small operation that one view performs for another; see `IShareFeature`.
class IFeatureObject
{
public:
    virtual ~IFeatureObject() = default;

    /// True when the feature was carried out.
    virtual bool invokeFeature(const QVariant& parameters, QVariant& result) = 0;
    /// The object that emits `featureClosing(QUuid)` and `featureEnabled(QUuid, bool)` for this
    /// feature. The feature ends when that object is destroyed.
    virtual QObject* getFeatureObject() = 0;
    virtual QString getFeatureDescription() = 0;
    virtual QString getExtendedDescription() = 0;
    virtual QString getWhatsThisDescription() = 0;
    virtual QIcon getFeatureIcon() = 0;
    virtual QUuid getFeatureId() = 0;
    virtual QList<QMetaType> getParameterTypes() = 0;
    virtual void releaseFeature() = 0;
};
