#include "rostik/plugin/featureeditbusinesscard.h"

#include "rostik/model/contact/contactitem.h"
#include "rostik/plugin/rostik.h"
#include "viewapi/constants.h"

CFeatureEditBusinessCard::CFeatureEditBusinessCard(CRostik* owner)
    : m_owner(owner)
{}

bool CFeatureEditBusinessCard::invokeFeature(const QVariant& parameters, QVariant& result)
{
    const QVariantList input = parameters.toList();
    result = QVariantList{false};
    if (input.size() < 2)
        return false;
    QWidget* parent = input.at(0).value<QWidget*>();
    CContactItem card;
    if (!card.FromVersit(input.at(1).toByteArray()))
        return false;
    const QByteArray edited = m_owner->editBusinessCard(parent ? parent : m_owner, &card);
    if (edited.isEmpty())
        return false;
    result = QVariantList{true, edited};
    return true;
}

QObject* CFeatureEditBusinessCard::getFeatureObject()
{
    return m_owner;
}

QUuid CFeatureEditBusinessCard::getFeatureId()
{
    return viewapi::kEditBusinessCardFeature;
}
