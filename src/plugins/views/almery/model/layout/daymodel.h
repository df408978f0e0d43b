#pragma once

#include "almery/model/layout/graphicmodel.h"

/// The layout model of the day view. Its day names always begin with Monday.
class CDayModel : public CGraphicModel
{
public:
    using CGraphicModel::CGraphicModel;
    ~CDayModel() override;

    void longDayNames(QStringList* list) override;
    void dayLetters(QStringList* list) override;
};
