#pragma once

#include <QObject>
#include <QUuid>

class IFeatureObject;

/// Holds a feature that another view lends, for as long as that view keeps it.
class AFeatureObjectContainer : public QObject
{
    Q_OBJECT

public:
    AFeatureObjectContainer(IFeatureObject* feature, QObject* parent);
    ~AFeatureObjectContainer() override;

    IFeatureObject* GetFeature() const { return mp_feature; }
    QUuid GetFeatureId() const { return m_featureId; }
    bool IsEnabled() const { return m_enabled; }

signals:
    void EnabledStateChanged();
    void EnabledStateChanged(AFeatureObjectContainer* ap_feature, bool a_bEnabled);

public slots:
    void FeatureClosing(QUuid a_uuidFeature);
    void FeatureEnabled(QUuid a_uuidFeature, bool a_bEnabled);
    void FeatureDestroyed(QObject* ap_feature);

private:
    QUuid m_featureId;
    bool m_enabled = true;
    IFeatureObject* mp_feature = nullptr;
    QObject* mp_featureObject = nullptr;
};
