#pragma once

#include "tessaly/model/features/featureobjectcontainer.h"

class QWidget;

/// The contact view's editor of business cards.
class CFeatureObjectContainer_EditBusinessCard : public AFeatureObjectContainer
{
    Q_OBJECT

public:
    /// The feature's identifier.
    static const QUuid kFeatureId;

    CFeatureObjectContainer_EditBusinessCard(IFeatureObject* feature, QObject* parent);

    /// True when the user accepted; `edited` then holds the new card when the editor gave one.
    bool EditBusinessCard(QWidget* parent, const QByteArray& vCard, QByteArray& edited);
};
