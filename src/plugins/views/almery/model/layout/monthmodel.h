#pragma once

#include "almery/model/layout/graphicmodel.h"

/// The layout model of the month view and of both mini months.
class CMonthModel : public CGraphicModel
{
    Q_OBJECT

public:
    using CGraphicModel::CGraphicModel;
    ~CMonthModel() override;

    void longDayNames(QStringList* list) override;
    void dayLetters(QStringList* list) override;
};
