#pragma once

#include "viewapi/featureobject.h"

class CRostik;

/// Lets another view edit a business card, given as vCard, in the contact editor. Its input is
/// the list {parent widget, vCard}, its result {saved, and when saved the edited vCard}.
class CFeatureEditBusinessCard : public IFeatureObject
{
public:
    explicit CFeatureEditBusinessCard(CRostik* owner);

    bool invokeFeature(const QVariant& parameters, QVariant& result) override;
    QObject* getFeatureObject() override;
    QString getFeatureDescription() override { return {}; }
    QString getExtendedDescription() override { return {}; }
    QString getWhatsThisDescription() override { return {}; }
    QIcon getFeatureIcon() override { return {}; }
    QUuid getFeatureId() override;
    QList<QMetaType> getParameterTypes() override { return {}; }
    void releaseFeature() override {}

private:
    CRostik* m_owner;
};
