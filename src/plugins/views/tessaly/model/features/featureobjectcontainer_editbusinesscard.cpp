#include "tessaly/model/features/featureobjectcontainer_editbusinesscard.h"

#include "viewapi/featureobject.h"

#include <QVariant>
#include <QWidget>

const QUuid CFeatureObjectContainer_EditBusinessCard::kFeatureId{
    u"{52E1AB65-44A5-49e4-91F5-BBDAF100B453}"_qs};

CFeatureObjectContainer_EditBusinessCard::CFeatureObjectContainer_EditBusinessCard(
    IFeatureObject* feature, QObject* parent)
    : AFeatureObjectContainer(feature, parent)
{}

bool CFeatureObjectContainer_EditBusinessCard::EditBusinessCard(QWidget* parent,
                                                                const QByteArray& vCard,
                                                                QByteArray& edited)
{
    IFeatureObject* feature = GetFeature();
    if (!feature)
        return false;
    const QVariantList parameters{QVariant::fromValue(parent), QVariant(vCard)};
    QVariant result;
    if (!feature->invokeFeature(parameters, result))
        return false;

    const QVariantList answer = result.toList();
    if (answer.isEmpty() || !answer.first().canConvert<bool>())
        return false;
    const bool accepted = answer.first().toBool();
    if (accepted && answer.size() > 1 && answer.at(1).canConvert<QByteArray>())
        edited = answer.at(1).toByteArray();
    return accepted;
}
