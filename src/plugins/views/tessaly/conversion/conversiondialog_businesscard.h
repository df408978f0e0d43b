#pragma once

#include "tessaly/conversion/conversiondialog.h"

class CMEE_ConversionData_BusinessCard;

/// Asks whether a business card keeps its picture: Yes attaches it unchanged, No leaves the picture
/// out.
class CMEE_ConversionDialog_BusinessCard : public AMEE_ConversionDialog
{
    Q_OBJECT

public:
    CMEE_ConversionDialog_BusinessCard(QWidget* parent, int creationMode);

    void SetConversionData(AMEE_ConversionData* record) override;

private:
    CMEE_ConversionData_BusinessCard* mp_cardRecord = nullptr;
    QLabel* mp_labelText = nullptr;
};
