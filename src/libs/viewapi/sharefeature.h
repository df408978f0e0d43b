#pragma once

#include <QList>
#include <QObject>
#include <QUuid>

class IFeatureObject;

/// A plug-in that lends features to other plug-ins, or borrows theirs.
class IShareFeature
{
public:
    virtual ~IShareFeature() = default;

    virtual QList<QUuid> availableFeatures() = 0;
    virtual QList<QUuid> acceptableFeatures() = 0;
    /// A feature object for one taker, or null. Neither the frame nor the taker deletes it.
    virtual IFeatureObject* shareFeature(QUuid featureId) = 0;
    /// The frame ignores the result.
    virtual int borrowFeature(IFeatureObject* feature) = 0;
};

Q_DECLARE_INTERFACE(IShareFeature, "com.Kavrel.Quilvra.IShareFeature/1.0")
