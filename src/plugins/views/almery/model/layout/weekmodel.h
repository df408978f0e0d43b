#pragma once

#include "almery/model/layout/graphicmodel.h"

/// The layout model of the week view.
class CWeekModel : public CGraphicModel
{
public:
    using CGraphicModel::CGraphicModel;
    ~CWeekModel() override;

    void longDayNames(QStringList* list) override;
    void dayLetters(QStringList* list) override;
};
